import type { Movement } from '../../calc/records';
import { sortMovements, type HistorySortKey } from './sortMovements';

export interface HistoryFilter {
  /** Tab ids of the open mode. */
  modeIds: readonly string[];
  /** A calendar date YYYY-MM-DD, or empty. */
  dateFilter: string;
  textFilter: string;
  sortKey: HistorySortKey;
}

function plainText(value: string | number | null | undefined): string {
  return value === undefined || value === null ? '' : String(value);
}

/** Client, amount, dossier id, tab id and note joined by single blanks; numbers as plain digits. */
export function searchableText(movement: Movement): string {
  return [movement.client_name, movement.amount, movement.rental_id, movement.rental_type, movement.note]
    .map(plainText)
    .join(' ')
    .toLowerCase();
}

export function belongsToMode(movement: Movement, modeIds: readonly string[]): boolean {
  return typeof movement.rental_type === 'string' && modeIds.includes(movement.rental_type);
}

/** The filter text is used as typed: not trimmed. */
export function matchesText(movement: Movement, textFilter: string): boolean {
  return textFilter === '' || searchableText(movement).includes(textFilter.toLowerCase());
}

/** Dated that day, or recorded that day for another date. */
export function matchesDate(movement: Movement, dateFilter: string): boolean {
  if (dateFilter === '') return true;
  return movement.movement_date === dateFilter || (movement.created_at ?? '').startsWith(dateFilter);
}

export function visibleMovements(movements: readonly Movement[], filter: HistoryFilter): Movement[] {
  const shown = movements.filter(
    (movement) =>
      belongsToMode(movement, filter.modeIds) &&
      matchesText(movement, filter.textFilter) &&
      matchesDate(movement, filter.dateFilter),
  );
  return sortMovements(shown, filter.sortKey);
}
