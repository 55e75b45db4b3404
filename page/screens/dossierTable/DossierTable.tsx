import type { ModeKey } from '../../modes/modeTable';
import type { RowFigures, TableTotals } from '../tableFigures';
import { columnsOf } from './columns';
import { DossierRow, type RowActions } from './DossierRow';
import { TotalsRow, type TotalsCaption } from './TotalsRow';

interface DossierTableProps {
  mode: ModeKey;
  rows: RowFigures[];
  totals: TableTotals;
  caption: TotalsCaption;
  actions: RowActions;
}

export function DossierTable({ mode, rows, totals, caption, actions }: DossierTableProps) {
  const columns = columnsOf(mode);
  const daily = mode === 'daily';
  return (
    <div class="custom-scrollbar overflow-x-auto rounded-lg">
      <table class="rental-excel-table w-full" data-testid="dossier-table">
        <thead>
          <tr>
            {columns.map((column) => (
              <th key={column.key} class="py-2 text-left font-black">
                {column.title}
                {column.subtitle && <div class="font-semibold">{column.subtitle}</div>}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {rows.length === 0 ? (
            <tr class="status-default">
              <td colSpan={columns.length} class="py-6 text-center text-sm font-semibold">
                Aucun dossier dans cette catégorie.
              </td>
            </tr>
          ) : (
            rows.map((row) => <DossierRow key={row.dossier.id} row={row} columns={columns} daily={daily} actions={actions} />)
          )}
          <TotalsRow columns={columns} totals={totals} caption={caption} />
        </tbody>
      </table>
    </div>
  );
}
