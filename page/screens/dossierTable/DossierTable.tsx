import type { ModeKey } from '../../modes/modeTable';
import type { RowFigures, TableTotals } from '../tableFigures';
import { LOADING_DOSSIERS } from '../loadingTexts';
import { columnsOf } from './columns';
import { DossierRow, type RowActions } from './DossierRow';
import { rowAfterKey } from './rowMoves';
import { TotalsRow, type TotalsCaption } from './TotalsRow';

interface DossierTableProps {
  mode: ModeKey;
  rows: RowFigures[];
  totals: TableTotals;
  caption: TotalsCaption;
  actions: RowActions;
  /** The first reading of the lists has not answered yet: neither rows nor totals are known. */
  loading: boolean;
}

const ROW = 'tr[data-dossier-id]';

function rowsOf(body: HTMLElement): HTMLElement[] {
  return Array.from(body.querySelectorAll<HTMLElement>(ROW));
}

/** One row at a time is reached by Tab: the one that last had focus (the first at the start). */
function takeTabStop(body: HTMLElement, row: HTMLElement) {
  for (const other of rowsOf(body)) if (other !== row) other.tabIndex = -1;
  row.tabIndex = 0;
}

export function DossierTable({ mode, rows, totals, caption, actions, loading }: DossierTableProps) {
  const columns = columnsOf(mode);
  const daily = mode === 'daily';
  const onFocusIn = (event: FocusEvent) => {
    const row = (event.target as HTMLElement).closest<HTMLElement>(ROW);
    if (row) takeTabStop(event.currentTarget as HTMLElement, row);
  };
  // On a row: ↑ ↓ Home End move between rows, Enter opens the row's payment.
  const onKeyDown = (event: KeyboardEvent) => {
    const row = event.target as HTMLElement;
    if (!row.matches(ROW) || event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return;
    const body = event.currentTarget as HTMLElement;
    if (event.key === 'Enter') {
      event.preventDefault();
      const dossier = rows.find((shown) => String(shown.dossier.id) === row.dataset.dossierId)?.dossier;
      if (dossier) actions.onPayment(dossier);
      return;
    }
    const all = rowsOf(body);
    const to = rowAfterKey(event.key, all.indexOf(row), all.length);
    if (to === null) return;
    event.preventDefault();
    all[to].focus();
    all[to].scrollIntoView({ block: 'nearest' });
  };
  return (
    <div class="custom-scrollbar overflow-x-auto rounded-lg">
      <table class="rental-excel-table w-full" data-testid="dossier-table">
        <thead>
          <tr>
            {columns.map((column) => (
              <th key={column.key} scope="col" class="py-2 text-left font-black">
                {column.title}
                {column.subtitle && <div class="font-semibold">{column.subtitle}</div>}
              </th>
            ))}
          </tr>
        </thead>
        <tbody onKeyDown={onKeyDown} onFocusCapture={onFocusIn}>
          {loading ? (
            <tr class="status-default">
              <td colSpan={columns.length} class="py-6 text-center text-sm font-semibold" role="status" data-testid="dossiers-loading">
                {LOADING_DOSSIERS}
              </td>
            </tr>
          ) : rows.length === 0 ? (
            <tr class="status-default">
              <td colSpan={columns.length} class="py-6 text-center text-sm font-semibold">
                Aucun dossier dans cette catégorie.
              </td>
            </tr>
          ) : (
            rows.map((row, index) => <DossierRow key={row.dossier.id} row={row} columns={columns} daily={daily} actions={actions} tabStop={index === 0} />)
          )}
          {!loading && <TotalsRow columns={columns} totals={totals} caption={caption} />}
        </tbody>
      </table>
    </div>
  );
}
