import { numberOr0, type Movement } from '../../calc/records';
import { frenchNameCompare } from '../../modes/collation';

export type HistorySortKey = 'date_desc' | 'client_asc' | 'remaining_days_desc' | 'remaining_amount_desc';

export const DEFAULT_SORT_KEY: HistorySortKey = 'date_desc';

/** The sort list box, in its order. */
export const SORT_OPTIONS: readonly { key: HistorySortKey; text: string }[] = [
  { key: 'date_desc', text: 'Tri : Date' },
  { key: 'client_asc', text: 'Tri : Client' },
  { key: 'remaining_days_desc', text: 'Tri : Jours restants' },
  { key: 'remaining_amount_desc', text: 'Tri : Montant restant' },
];

export function isHistorySortKey(value: string): value is HistorySortKey {
  return SORT_OPTIONS.some((option) => option.key === value);
}

type MovementOrder = (a: Movement, b: Movement) => number;

/** Dates are YYYY-MM-DD texts: plain text order is date order. */
function textDescending(a: string, b: string): number {
  if (a === b) return 0;
  return a < b ? 1 : -1;
}

const ORDERS: Record<HistorySortKey, MovementOrder> = {
  date_desc: (a, b) => textDescending(a.movement_date ?? '', b.movement_date ?? '') || b.id - a.id,
  client_asc: (a, b) => frenchNameCompare(a.client_name ?? '', b.client_name ?? ''),
  remaining_days_desc: (a, b) => numberOr0(b.remaining_days) - numberOr0(a.remaining_days),
  remaining_amount_desc: (a, b) => numberOr0(b.remaining_amount) - numberOr0(a.remaining_amount),
};

/**
 * A sorted copy. The sort is stable: equal entries keep the order in which
 * the list came, which is the core's listing order (newest date, then highest id, first).
 */
export function sortMovements(movements: readonly Movement[], key: HistorySortKey): Movement[] {
  return [...movements].sort(ORDERS[key]);
}
