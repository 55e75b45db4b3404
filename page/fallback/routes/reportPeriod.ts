import type { QueryParameters } from '../requestParts';

/**
 * The period of a report, read from the query parameters `from` and `to` as
 * the desktop core reads it: two real days of the Gregorian calendar written
 * YYYY-MM-DD, `to` not before `from`, at most MOST_REPORT_DAYS days from the
 * first to the last, both included.
 */

export const MOST_REPORT_DAYS = 3700;
export const INVALID_FROM = 'Paramètre from invalide.';
export const INVALID_TO = 'Paramètre to invalide.';
export const END_BEFORE_START = 'Période invalide : la fin précède le début.';
export const PERIOD_TOO_LONG = 'Période trop longue : dix ans au plus.';

const DATE_FORM = /^(\d{4})-(\d{2})-(\d{2})$/;

export interface CalendarDay {
  year: number;
  month: number;
  day: number;
}

export interface ReportPeriod {
  from: string;
  to: string;
}

function isLeapYear(year: number): boolean {
  return (year % 4 === 0 && year % 100 !== 0) || year % 400 === 0;
}

function daysInMonth(year: number, month: number): number {
  if (month === 2) return isLeapYear(year) ? 29 : 28;
  return [4, 6, 9, 11].includes(month) ? 30 : 31;
}

/** The day a YYYY-MM-DD text names, or null when it names none. */
export function calendarDay(text: string): CalendarDay | null {
  const parts = DATE_FORM.exec(text);
  if (!parts) return null;
  const [year, month, day] = parts.slice(1).map(Number);
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return null;
  return { year, month, day };
}

/** Days since 1970-01-01 (proleptic Gregorian calendar). */
export function dayNumber({ year, month, day }: CalendarDay): number {
  const y = month <= 2 ? year - 1 : year;
  const era = Math.floor(y / 400);
  const yearOfEra = y - era * 400;
  const dayOfYear = Math.floor((153 * (month > 2 ? month - 3 : month + 9) + 2) / 5) + day - 1;
  const dayOfEra = yearOfEra * 365 + Math.floor(yearOfEra / 4) - Math.floor(yearOfEra / 100) + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

function nextDay({ year, month, day }: CalendarDay): CalendarDay {
  if (day < daysInMonth(year, month)) return { year, month, day: day + 1 };
  return month < 12 ? { year, month: month + 1, day: 1 } : { year: year + 1, month: 1, day: 1 };
}

function dateText({ year, month, day }: CalendarDay): string {
  return `${String(year).padStart(4, '0')}-${String(month).padStart(2, '0')}-${String(day).padStart(2, '0')}`;
}

/** The period, or the message of the 400 answer refusing it: from first, then to, their order, the length. */
export function readReportPeriod(query: QueryParameters): ReportPeriod | { refusal: string } {
  const from = query.value('from');
  const to = query.value('to');
  const first = calendarDay(from);
  if (!first) return { refusal: INVALID_FROM };
  const last = calendarDay(to);
  if (!last) return { refusal: INVALID_TO };
  const length = dayNumber(last) - dayNumber(first) + 1;
  if (length < 1) return { refusal: END_BEFORE_START };
  if (length > MOST_REPORT_DAYS) return { refusal: PERIOD_TOO_LONG };
  return { from, to };
}

/** Every day of the period in order, as YYYY-MM-DD texts. */
export function periodDays(period: ReportPeriod): string[] {
  const days: string[] = [];
  for (let day = calendarDay(period.from)!; ; day = nextDay(day)) {
    const text = dateText(day);
    days.push(text);
    if (text === period.to) return days;
  }
}
