import { Pencil, Trash } from 'lucide-preact';
import type { ComponentChildren } from 'preact';
import { formatAmount, formatDate } from '../../calc/format';
import { breakdownClause } from '../../calc/notes';
import type { Dossier } from '../../calc/records';
import type { RowFigures } from '../tableFigures';
import { DepositMark } from '../deposits/DepositMark';
import type { Column, ColumnKey } from './columns';

export interface RowActions {
  onPayment: (dossier: Dossier) => void;
  onSummary: (dossier: Dossier) => void;
  onEdit: (dossier: Dossier) => void;
  onDelete: (dossier: Dossier) => void;
  onUndo: (dossier: Dossier) => void;
  onDeposit: (dossier: Dossier) => void;
  onContract: (dossier: Dossier) => void;
}

const SMALL_BUTTON = 'rounded-md border border-slate-900/30 bg-white px-1.5 py-1 text-[10px] font-black hover:bg-slate-100';

function ActionButtons({ dossier, actions }: { dossier: Dossier; actions: RowActions }) {
  return (
    <div class="flex flex-wrap items-center gap-1">
      <button type="button" class={`${SMALL_BUTTON} bg-emerald-50`} onClick={() => actions.onPayment(dossier)}>
        Versement
      </button>
      <button type="button" class={SMALL_BUTTON} onClick={() => actions.onSummary(dossier)}>
        PDF
      </button>
      <button type="button" class={SMALL_BUTTON} title="Modifier" aria-label="Modifier" onClick={() => actions.onEdit(dossier)}>
        <Pencil size={12} />
      </button>
      <button type="button" class={`${SMALL_BUTTON} text-red-700`} title="Supprimer" aria-label="Supprimer" onClick={() => actions.onDelete(dossier)}>
        <Trash size={12} />
      </button>
      <button type="button" class={SMALL_BUTTON} onClick={() => actions.onUndo(dossier)}>
        Annuler
      </button>
      <button type="button" class={SMALL_BUTTON} onClick={() => actions.onDeposit(dossier)}>
        Caution
      </button>
      <button type="button" class={SMALL_BUTTON} onClick={() => actions.onContract(dossier)}>
        Contrat
      </button>
    </div>
  );
}

function cellContent(key: ColumnKey, row: RowFigures, daily: boolean, actions: RowActions): ComponentChildren {
  const { dossier } = row;
  switch (key) {
    case 'client':
      return (
        <>
          <div class="text-[11px] font-black uppercase">{dossier.name}</div>
          <div class="text-[9px] font-semibold uppercase">{dossier.brand}</div>
          <DepositMark held={dossier.deposit_held} />
        </>
      );
    case 'start':
      return <span class="font-mono text-[11px]">{formatDate(dossier.start_date)}</span>;
    case 'end':
      return <span class="font-mono text-[11px]">{formatDate(dossier.end_date)}</span>;
    case 'days':
      return (
        <span class="inline-block rounded-full bg-slate-900 px-2 py-0.5 text-[10px] font-black whitespace-nowrap text-white">
          {daily ? 'Sans date fin' : `${dossier.contract_days ?? 0} J`}
        </span>
      );
    case 'rate':
      return <span class="font-mono text-[11px] font-bold whitespace-nowrap">{formatAmount(dossier.daily_rate)}</span>;
    case 'dueDays':
      return <span class="font-mono text-[11px] font-black whitespace-nowrap">{row.dueLabels.days}</span>;
    case 'dueAmount':
      return <span class="font-mono text-[11px] font-black whitespace-nowrap">{row.dueLabels.amount}</span>;
    case 'paidToday':
      return <span class="font-mono text-[11px] whitespace-nowrap">{formatAmount(row.paidToday)}</span>;
    case 'remaining':
      return (
        <>
          <div class="font-mono text-[11px] font-black whitespace-nowrap">{dossier.remaining_days ?? 0} j</div>
          <div class="font-mono text-[10px] whitespace-nowrap">{formatAmount(dossier.remaining_amount)}</div>
        </>
      );
    case 'breakdown':
      return <span class="text-[10px] font-semibold break-all">{breakdownClause(dossier.notes)}</span>;
    case 'actions':
      return <ActionButtons dossier={dossier} actions={actions} />;
  }
}

interface DossierRowProps {
  row: RowFigures;
  columns: Column[];
  daily: boolean;
  actions: RowActions;
  /** The row Tab reaches first; the table moves this along as rows take focus. */
  tabStop: boolean;
}

export function DossierRow({ row, columns, daily, actions, tabStop }: DossierRowProps) {
  return (
    <tr class={row.status} data-dossier-id={row.dossier.id} tabIndex={tabStop ? 0 : -1}>
      {columns.map((column) => (
        <td key={column.key} class={column.key === 'client' ? 'client-vehicle-cell' : undefined} data-column={column.key}>
          {cellContent(column.key, row, daily, actions)}
        </td>
      ))}
    </tr>
  );
}
