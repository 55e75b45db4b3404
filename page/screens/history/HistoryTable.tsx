import { ReceiptText } from 'lucide-preact';
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'preact/hooks';
import type { ComponentChildren } from 'preact';
import type { Movement } from '../../calc/records';
import { isPayment } from '../../receipt/receiptFigures';
import { HISTORY_COLUMNS, historyCells, type HistoryColumnKey } from './historyColumns';
import type { RowWindow, ShownRows } from './historyRowsLoader';
import { headerBoxTicked, type TickedIds } from './ticks';
import { useVirtualRows } from './useVirtualRows';

interface HistoryTableProps {
  shown: ShownRows;
  ticked: TickedIds;
  onToggle: (id: number) => void;
  onHeaderBox: (checked: boolean, visibleIds: readonly number[]) => void;
  /** Told after each drawing which rows are drawn. */
  onRowsInView: (window: RowWindow) => void;
  /** Prints the receipt of a payment row. */
  onReceipt?: (movement: Movement) => void;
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

const COLUMN_COUNT = HISTORY_COLUMNS.length + 1;
/** A row's height before it is measured (one line of 11px text in the table's cells). */
const ROW_HEIGHT_GUESS = 22;
/** Rows drawn above and below those in view, so that a short scroll shows drawn rows at once. */
const OVERSCAN = 20;

interface RowProps {
  id: number;
  /** Position in the visible rows (0 for the first). */
  index: number;
  movement: Movement | undefined;
  ticked: boolean;
  onToggle: () => void;
  measure: (row: HTMLTableRowElement | null) => void;
  onReceipt?: (movement: Movement) => void;
}

/** A payment row's receipt button: an icon, so that the row's cells keep their texts. */
function ReceiptButton({ movement, onReceipt }: { movement: Movement; onReceipt: (movement: Movement) => void }) {
  return (
    <button
      type="button"
      class="ml-1 inline-flex rounded-md border border-slate-900/30 bg-white p-0.5 align-middle hover:bg-slate-100"
      title="Reçu"
      aria-label="Reçu"
      onClick={() => onReceipt(movement)}
    >
      <ReceiptText size={12} />
    </button>
  );
}

function TickCell({ id, ticked, onToggle, receipt }: { id: number; ticked: boolean; onToggle: () => void; receipt?: ComponentChildren }) {
  return (
    <td class="w-8 text-center whitespace-nowrap">
      <input type="checkbox" checked={ticked} onChange={onToggle} aria-label={`Cocher le mouvement ${id}`} />
      {receipt}
    </td>
  );
}

/** A row whose record is still being read: its tick box works, its cells wait. */
function WaitingCells() {
  return (
    <>
      {HISTORY_COLUMNS.map(({ key }) => (
        <td key={key} class={CELL_LOOK[key]} data-column={key} />
      ))}
    </>
  );
}

function MovementCells({ movement }: { movement: Movement }) {
  const cells = historyCells(movement);
  return (
    <>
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
    </>
  );
}

function HistoryRow({ id, index, movement, ticked, onToggle, measure, onReceipt }: RowProps) {
  const receipt = movement && onReceipt && isPayment(movement) ? <ReceiptButton movement={movement} onReceipt={onReceipt} /> : null;
  return (
    <tr ref={measure} data-index={index} data-movement-id={id} aria-rowindex={index + 2} aria-busy={movement ? undefined : 'true'}>
      <TickCell id={id} ticked={ticked} onToggle={onToggle} receipt={receipt} />
      {movement ? <MovementCells movement={movement} /> : <WaitingCells />}
    </tr>
  );
}

/** A row whose place is known but not yet its movement: the list of every visible id is still on its way. */
function PendingRow({ index, measure }: { index: number; measure: (row: HTMLTableRowElement | null) => void }) {
  return (
    <tr ref={measure} data-index={index} aria-rowindex={index + 2} aria-busy="true" data-pending="">
      <td class="w-8" />
      <WaitingCells />
    </tr>
  );
}

/** Stands for the rows that are not drawn, so that the scroll bar covers every row. */
function Spacer({ height }: { height: number }) {
  if (height <= 0) return null;
  return (
    <tr aria-hidden="true" data-spacer="">
      <td colSpan={COLUMN_COUNT} style={{ height: `${height}px`, padding: 0, border: 0, boxShadow: 'none', background: 'transparent' }} />
    </tr>
  );
}

/**
 * The visible movements as a table that draws only the rows in view (and a margin around
 * them); the scroll bar and the row count of assistive technologies cover every row.
 */
export function HistoryTable({ shown, ticked, onToggle, onHeaderBox, onRowsInView, onReceipt }: HistoryTableProps) {
  const { ids, records, total: rowCount, complete } = shown;
  const scroller = useRef<HTMLDivElement>(null);
  const head = useRef<HTMLTableSectionElement>(null);
  const [headHeight, setHeadHeight] = useState(0);
  useLayoutEffect(() => setHeadHeight(head.current?.offsetHeight ?? 0), []);

  const allTicked = useMemo(() => headerBoxTicked(ids, ticked), [ids, ticked]);
  // Keys are numbers: the virtualizer looks every row's key up each time a drawn row is measured,
  // hundreds of thousands of times, where a key made of text would be built anew each time.
  // A row still waiting for its id takes a negative key, which no movement id is.
  const rowKey = useCallback((index: number) => ids[index] ?? -1 - index, [ids]);
  const virtualizer = useVirtualRows({
    count: rowCount,
    getScrollElement: () => scroller.current,
    estimateSize: () => ROW_HEIGHT_GUESS,
    overscan: OVERSCAN,
    getItemKey: rowKey,
    scrollMargin: headHeight,
  });
  const rows = virtualizer.getVirtualItems();
  const drawnFrom = rows.length > 0 ? rows[0].start - headHeight : 0;
  const drawnTo = rows.length > 0 ? rows[rows.length - 1].end - headHeight : 0;
  const total = virtualizer.getTotalSize();

  const first = rows.length > 0 ? rows[0].index : 0;
  const last = rows.length > 0 ? rows[rows.length - 1].index : -1;
  useEffect(() => {
    if (last >= first) onRowsInView({ first, last });
  });

  return (
    <div
      ref={scroller}
      class="custom-scrollbar max-h-[28rem] overflow-auto rounded-lg"
      tabIndex={0}
      role="region"
      aria-label="Lignes de l’historique"
      data-testid="history-scroll"
    >
      <table class="rental-excel-table w-full" data-testid="history-table" aria-rowcount={rowCount + 1}>
        <thead ref={head}>
          <tr aria-rowindex={1}>
            <th scope="col" class="w-8 py-2 text-center">
              <input
                type="checkbox"
                checked={allTicked}
                disabled={!complete}
                onChange={(event) => onHeaderBox((event.currentTarget as HTMLInputElement).checked, ids)}
                aria-label="Tout cocher"
              />
            </th>
            {HISTORY_COLUMNS.map(({ key, title }) => (
              <th key={key} scope="col" class="py-2 text-left font-black">
                {title}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          <Spacer height={drawnFrom} />
          {rows.map((row) => {
            if (row.index >= ids.length) return <PendingRow key={`pending-${row.index}`} index={row.index} measure={virtualizer.measureElement} />;
            const id = ids[row.index];
            return (
              <HistoryRow
                key={id}
                id={id}
                index={row.index}
                movement={records.get(id)}
                ticked={ticked.has(id)}
                onToggle={() => onToggle(id)}
                measure={virtualizer.measureElement}
                onReceipt={onReceipt}
              />
            );
          })}
          <Spacer height={total - drawnTo} />
        </tbody>
      </table>
    </div>
  );
}
