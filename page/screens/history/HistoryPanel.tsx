import { Trash2 } from 'lucide-preact';
import type { Movement } from '../../calc/records';
import { requestJson } from '../../bridge/readJson';
import { askConfirmation, showMessage } from '../../dialogs/messageCenter';
import { askActionPassword } from '../../dialogs/passwordGate/gateCenter';
import { deleteTickedMovements } from './deleteTicked';
import { HistoryFilters } from './HistoryFilters';
import { HistoryTable } from './HistoryTable';
import { deleteButtonText, HISTORY_HEADING } from './historyTexts';
import { useHistoryRows } from './useHistoryRows';
import type { HistoryActions, HistoryState } from './useHistoryState';

interface HistoryPanelProps {
  /** Tab ids of the open mode. */
  modeIds: readonly string[];
  state: HistoryState;
  actions: HistoryActions;
  reload: () => Promise<void>;
  /** How many data reloads have been applied: the rows are read again after each. */
  readCount: number;
  /** Prints the receipt of a payment row. */
  onReceipt?: (movement: Movement) => void;
}

/** The movements of the open mode, with filters, sort, ticks and the deletion of ticked rows. */
export function HistoryPanel({ modeIds, state, actions, reload, readCount, onReceipt }: HistoryPanelProps) {
  const { dateFilter, textFilter, sortKey, ticked } = state;
  const rows = useHistoryRows({ modeIds, dateFilter, textFilter, sortKey }, readCount);

  const deleteTicked = () => {
    deleteTickedMovements(ticked, {
      showMessage,
      passGate: () => askActionPassword('history'),
      askConfirmation,
      deleteMovement: (id) => requestJson(`/native/rental-movements/${id}`, 'DELETE'),
      clearTicks: actions.clearTicks,
      reload,
    }).catch((failure) => console.error('VORA : suppression de l’historique interrompue.', failure));
  };

  return (
    <section class="panel-card flex flex-col gap-3 rounded-3xl p-5" data-testid="history-panel" tabIndex={-1} aria-labelledby="history-heading">
      <h2 id="history-heading" class="text-sm font-black tracking-wider">{HISTORY_HEADING}</h2>
      <div>
        <button
          type="button"
          class="flex items-center gap-2 rounded-xl bg-red-600 px-4 py-2 text-sm font-black text-white transition hover:bg-red-700 disabled:cursor-not-allowed disabled:opacity-40"
          disabled={ticked.size === 0}
          onClick={deleteTicked}
          data-testid="history-delete"
        >
          <Trash2 size={16} />
          {deleteButtonText(ticked.size)}
        </button>
      </div>
      <HistoryFilters
        dateFilter={dateFilter}
        textFilter={textFilter}
        sortKey={sortKey}
        onDate={actions.setDateFilter}
        onText={actions.setTextFilter}
        onSort={actions.setSortKey}
      />
      <HistoryTable
        shown={rows.shown}
        ticked={ticked}
        onToggle={actions.toggleTick}
        onHeaderBox={actions.setHeaderBox}
        onRowsInView={rows.inView}
        onReceipt={onReceipt}
      />
    </section>
  );
}
