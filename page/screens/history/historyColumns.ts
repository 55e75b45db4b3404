import { formatAmount } from '../../calc/format';
import type { Movement } from '../../calc/records';

export type HistoryColumnKey = 'date' | 'client' | 'type' | 'amount' | 'days' | 'remainingDays' | 'remainingAmount' | 'note';

/** The columns after the tick box, in their order. */
export const HISTORY_COLUMNS: readonly { key: HistoryColumnKey; title: string }[] = [
  { key: 'date', title: 'Date' },
  { key: 'client', title: 'Client' },
  { key: 'type', title: 'Type' },
  { key: 'amount', title: 'Montant' },
  { key: 'days', title: 'Jours' },
  { key: 'remainingDays', title: 'Jours restants' },
  { key: 'remainingAmount', title: 'Montant restant' },
  { key: 'note', title: 'Note' },
];

const TYPE_LABELS: Record<string, string> = {
  versement: 'Versement',
  paiement_capitaux: 'Paiement total / clôture',
  creation: 'Création dossier',
  cloture: 'Clôture dossier',
};

/** The French label of a movement type; a type without one shows as stored. */
export function movementTypeLabel(type: string | undefined): string {
  const stored = type ?? '';
  return Object.hasOwn(TYPE_LABELS, stored) ? TYPE_LABELS[stored] : stored;
}

/** The text of each cell of a movement's row. */
export function historyCells(movement: Movement): Record<HistoryColumnKey, string> {
  return {
    date: movement.movement_date ?? '',
    client: (movement.client_name ?? '').toUpperCase(),
    type: movementTypeLabel(movement.type),
    amount: formatAmount(movement.amount),
    days: String(movement.days_count ?? 0),
    remainingDays: `${movement.remaining_days ?? 0} j`,
    remainingAmount: formatAmount(movement.remaining_amount ?? 0),
    note: movement.note ? movement.note : '—',
  };
}
