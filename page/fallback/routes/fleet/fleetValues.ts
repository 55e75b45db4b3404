import { member } from '../../recordValues';
import { strictDecimal } from '../../requestParts';
import { calendarDay } from '../reportPeriod';

/** Readers of request members as the core reads them for the fleet register. */

/**
 * A whole number given as a JSON integer or as a text of digits (with an optional sign, blanks at
 * either end ignored), within 64 bits; null otherwise.
 */
export function wholeOrNull(body: unknown, name: string): number | null {
  const value = member(body, name);
  if (typeof value === 'number') return Number.isInteger(value) && value >= -(2 ** 63) && value < 2 ** 63 ? value : null;
  if (typeof value === 'string') return strictDecimal(value.trim());
  return null;
}

/** A JSON integer; anything else is no id. */
export function idOrNull(body: unknown, name: string): number | null {
  const value = member(body, name);
  return typeof value === 'number' && Number.isInteger(value) ? value : null;
}

/** A stored YYYY-MM-DD day as dd/mm/yyyy; any other text as it is. */
export function shownDay(text: string): string {
  return calendarDay(text) === null ? text : `${text.slice(8, 10)}/${text.slice(5, 7)}/${text.slice(0, 4)}`;
}

/** A record with its members in name order, as the core writes every object. */
export function inNameOrder<T extends Record<string, unknown>>(record: T): T {
  return Object.fromEntries(Object.entries(record).sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0))) as T;
}
