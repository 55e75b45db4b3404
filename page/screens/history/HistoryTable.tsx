import type { Movement } from '../../calc/records';
import { HISTORY_COLUMNS, historyCells, type HistoryColumnKey } from './historyColumns';
import { headerBoxTicked, type TickedIds } from './ticks';

interface HistoryTableProps {
  rows: Movement[];
  ticked: TickedIds;
  onToggle: (id: number) => void;
  onHeaderBox: (checked: boolean, visibleIds: readonly number[]) => void;
}

const CELL_LOOK: Record<HistoryColumnKey, string> = {
  date: 'font-mono text-[11px] whitespace-nowrap',
  client: 'text-[11px] font-black',
  type: 'text-[11px] font-semibold whitespace-nowrap',
  amount: 'font-mono text-[11px] font-bold whitespace-nowrap',
  days: 'font-mono text-[11px]',
  remainingDays: 'font-mono text-[11px] whitespace-nowrap',
  remainingAmount: 'font-mono text-[11px] whitespace-nowrap',
  note: 'text-[10px]',
};

function HistoryRow({ movement, ticked, onToggle }: { movement: Movement; ticked: boolean; onToggle: () => void }) {
  const cells = historyCells(movement);
  return (
    <tr data-movement-id={movement.id}>
      <td class="w-8 text-center">
        <input type="checkbox" checked={ticked} onChange={onToggle} aria-label={`Cocher le mouvement ${movement.id}`} />
      </td>
      {HISTORY_COLUMNS.map(({ key }) => (
        <td key={key} class={CELL_LOOK[key]} data-column={key}>
          {key === 'note' ? (
            <div class="max-w-[18rem] truncate" title={movement.note ?? undefined}>
              {cells.note}
            </div>
          ) : (
            cells[key]
          )}
        </td>
      ))}
    </tr>
  );
}

export function HistoryTable({ rows, ticked, onToggle, onHeaderBox }: HistoryTableProps) {
  const visibleIds = rows.map((movement) => movement.id);
  return (
    <div class="custom-scrollbar max-h-[28rem] overflow-auto rounded-lg">
      <table class="rental-excel-table w-full" data-testid="history-table">
        <thead>
          <tr>
            <th class="w-8 py-2 text-center">
              <input
                type="checkbox"
                checked={headerBoxTicked(visibleIds, ticked)}
                onChange={(event) => onHeaderBox((event.currentTarget as HTMLInputElement).checked, visibleIds)}
                aria-label="Tout cocher"
              />
            </th>
            {HISTORY_COLUMNS.map(({ key, title }) => (
              <th key={key} class="py-2 text-left font-black">
                {title}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {rows.map((movement) => (
            <HistoryRow key={movement.id} movement={movement} ticked={ticked.has(movement.id)} onToggle={() => onToggle(movement.id)} />
          ))}
        </tbody>
      </table>
    </div>
  );
}
