import { formatAmount } from '../../calc/format';

/** One count of the cash drawer at the end of a day, as the core answers it. */
export interface CashClose {
  id: number;
  close_date: string;
  counted: number;
  /** The cash the ledger expected when the close was recorded. */
  expected: number;
  difference: number;
  note: string;
  created_at: string;
}

/** A day's closes, newest first, with the cash expected now. */
export interface DayCloses {
  date: string;
  expected: number;
  closes: CashClose[];
  /** The newest close no longer matches the day's cash: a payment came later. */
  review: boolean;
  /** What the expected cash is made of: the day's cash payments, plus the cash deposits received, less those given back. */
  cashPayments: number;
  depositsReceived: number;
  depositsReturned: number;
}

export const CLOSE_TITLE = 'Clôture de caisse';
export const CLOSE_SAVE_FAILED = 'Erreur lors de l’enregistrement de la clôture.';
export const CLOSE_READ_FAILED = 'Lecture de la clôture de caisse impossible.';

export function dayClosesPath(date: string): string {
  return `/native/cash-closes?date=${encodeURIComponent(date)}`;
}

type Fields = Record<string, unknown>;
const isObject = (value: unknown): value is Fields => typeof value === 'object' && value !== null && !Array.isArray(value);
const isNumber = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value);
const textOf = (value: unknown) => (typeof value === 'string' ? value : '');

function closeOf(value: unknown): CashClose | null {
  if (!isObject(value) || !isNumber(value.id) || !isNumber(value.counted) || !isNumber(value.expected)) return null;
  return {
    id: value.id,
    close_date: textOf(value.close_date),
    counted: value.counted,
    expected: value.expected,
    difference: isNumber(value.difference) ? value.difference : value.counted - value.expected,
    note: textOf(value.note),
    created_at: textOf(value.created_at),
  };
}

/** The day's closes in an answer's body, or null when the body is not one. */
export function readDayCloses(data: unknown): DayCloses | null {
  if (!isObject(data) || typeof data.date !== 'string' || !isNumber(data.expected) || !Array.isArray(data.closes)) return null;
  const closes = data.closes.map(closeOf);
  if (closes.some((close) => close === null)) return null;
  const orZero = (value: unknown) => (isNumber(value) ? value : 0);
  return {
    date: data.date,
    expected: data.expected,
    closes: closes as CashClose[],
    review: data.review === true,
    cashPayments: isNumber(data.cash_payments) ? data.cash_payments : data.expected,
    depositsReceived: orZero(data.cash_deposits_received),
    depositsReturned: orZero(data.cash_deposits_returned),
  };
}

/** The count as typed: a number, or null while nothing (or no number) is typed. */
export function typedCount(text: string): number | null {
  if (text.trim() === '') return null;
  const value = Number(text);
  return Number.isFinite(value) ? value : null;
}

/** What the count says against the cash expected: nothing off, a shortage or an excess. */
export function differenceText(difference: number): { text: string; balanced: boolean } {
  const rounded = Math.round(difference);
  if (rounded === 0) return { text: 'Écart : 0 Ar', balanced: true };
  return { text: `${rounded < 0 ? 'Manque' : 'Excédent'} ${formatAmount(Math.abs(rounded))}`, balanced: false };
}

/** "15/05/2024 à 18:05" from a stored "2024-05-15 18:05:09". */
export function closeTime(createdAt: string): string {
  const match = /^(\d{4})-(\d{2})-(\d{2})[ T](\d{2}):(\d{2})/.exec(createdAt);
  return match ? `${match[3]}/${match[2]}/${match[1]} à ${match[4]}:${match[5]}` : createdAt;
}
