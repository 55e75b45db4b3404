import { formatAmount, formatDate } from '../calc/format';
import { PAYMENT_TYPES, type Dossier, type Movement } from '../calc/records';

export const LONG_TERM = 'Long terme';
const DAILY_RENTAL_TYPE = 'daily_simple';

/** Simple payments and capital settlements: the movements a receipt is printed for. */
export function isPayment(movement: Pick<Movement, 'type'>): boolean {
  return PAYMENT_TYPES.has(movement.type ?? '');
}

/**
 * What the client still owes once this payment is made, as the movement
 * recorded it; a daily contract has no end, so nothing "remains" of it.
 */
export function remainingAfter(movement: Movement): string {
  if (movement.rental_type === DAILY_RENTAL_TYPE) return LONG_TERM;
  return `${movement.remaining_days ?? 0} jour(s) — ${formatAmount(movement.remaining_amount ?? 0)}`;
}

/** "15/05/2024 à 10:00" from a stored "2024-05-15 10:00:00"; empty text when there is no such time. */
export function recordedAt(createdAt: string | null | undefined): string {
  const match = /^(\d{4}-\d{2}-\d{2})[ T](\d{2}):(\d{2})/.exec(createdAt ?? '');
  if (!match) return createdAt ? formatDate(createdAt) : '';
  return `${formatDate(match[1])} à ${match[2]}:${match[3]}`;
}

/** The brand of the payment's dossier, when the dossier is still listed. */
export function vehicleOf(movement: Movement, dossiers: readonly Dossier[]): string {
  if (movement.rental_id === null || movement.rental_id === undefined) return '';
  const id = Number(movement.rental_id);
  return dossiers.find((dossier) => Number(dossier.id) === id)?.brand ?? '';
}
