/** Readers of the loosely typed values kept in the browser store and sent in request bodies. */

export type StoredRecord = Record<string, unknown>;

export function isPlainObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** A member of a request body; a body that is not an object has none. */
export function member(body: unknown, name: string): unknown {
  return isPlainObject(body) ? body[name] : undefined;
}

/** A body text as the core reads it: a JSON string without blanks at either end, anything else empty. */
export function bodyText(body: unknown, name: string): string {
  const value = member(body, name);
  return typeof value === 'string' ? value.trim() : '';
}

/** A whole number as the core reads one: an integer, a real's whole part, or a text of digits; else 0. */
export function wholeNumber(body: unknown, name: string): number {
  const value = member(body, name);
  if (typeof value === 'number') return Number.isFinite(value) ? Math.trunc(value) : 0;
  if (typeof value === 'string' && /^[+-]?\d+$/.test(value)) {
    const number = Number(value);
    return Number.isSafeInteger(number) ? number : 0;
  }
  return 0;
}

/** Empty text when absent or null, else the value's text without blanks at either end. */
export function cleanText(value: unknown): string {
  return value === undefined || value === null ? '' : String(value).trim();
}

/** A stored text, or empty text for anything that is not a text. */
export function textOf(value: unknown): string {
  return typeof value === 'string' ? value : '';
}

/** A stored number; absent or unreadable values count as 0. */
export function numberOf(value: unknown): number {
  const number = Number(value);
  return Number.isFinite(number) ? number : 0;
}

/** Absent, null and empty text all count as not given. */
export function isGiven(value: unknown): boolean {
  return value !== undefined && value !== null && value !== '';
}

export function idOf(record: StoredRecord): number {
  return Number(record.id);
}

export function findById<T extends StoredRecord>(records: readonly T[], id: number): T | undefined {
  return records.find((record) => idOf(record) === id);
}

/** The records by id, read once for many look-ups; of two records with one id, the first, as findById finds it. */
export function indexById<T extends StoredRecord>(records: readonly T[]): Map<number, T> {
  const index = new Map<number, T>();
  for (const record of records) if (!index.has(idOf(record))) index.set(idOf(record), record);
  return index;
}

export function withoutId<T extends StoredRecord>(records: readonly T[], id: number): T[] {
  return records.filter((record) => idOf(record) !== id);
}

/** Highest id first; ids that are not numbers go last. */
export function byIdDescending(a: StoredRecord, b: StoredRecord): number {
  return numberOf(b.id) - numberOf(a.id);
}

/** Latest date first, then last recorded first. */
export function newestFirst(a: StoredRecord, b: StoredRecord): number {
  const [first, second] = [textOf(a.date), textOf(b.date)];
  if (first !== second) return first < second ? 1 : -1;
  return numberOf(b.id) - numberOf(a.id);
}
