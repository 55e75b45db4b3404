/** Values of a spreadsheet cell as people write them, read from the text the sheet shows. */
import { formatDay, parseDay } from '../../../calc/calendarDay';

/** Spreadsheet day numbers taken for dates (1927-05-18 to 2173-10-14); smaller ones are years or amounts. */
const FIRST_DAY_NUMBER = 10000;
const LAST_DAY_NUMBER = 100000;
/** Day 0 of the spreadsheets' count, 1899-12-30, in days since 1970-01-01. */
const DAY_NUMBER_ORIGIN = -25569;

/** Space, tab, no-break space and narrow no-break space (French spreadsheets' thousands). */
const BLANKS = /[ \t\u00a0\u202f]/g;

export function withoutBlanks(text: string): string {
  return text.replace(BLANKS, '');
}

function trimmed(text: string): string {
  return text.replace(/^[ \t\u00a0\u202f]+|[ \t\u00a0\u202f]+$/g, '');
}

/** Lower case, French accents taken off, blanks removed: "Journalière" and "journaliere" compare equal. */
export function folded(text: string): string {
  return withoutBlanks(text)
    .toLowerCase()
    .replace(/[àâä]/g, 'a')
    .replace(/ç/g, 'c')
    .replace(/[éèêë]/g, 'e')
    .replace(/[îï]/g, 'i')
    .replace(/[ôö]/g, 'o')
    .replace(/[ùûü]/g, 'u')
    .replace(/ÿ/g, 'y');
}

function dateText(year: number, month: number, day: number): string | null {
  const text = `${String(year).padStart(4, '0')}-${String(month).padStart(2, '0')}-${String(day).padStart(2, '0')}`;
  return year >= 1 && year <= 9999 && parseDay(text) !== null ? text : null;
}

/**
 * "31/01/2024", "31/01/24", "31-01-2024", "31.01.2024", "2024-01-31" or a spreadsheet
 * day number ("45322") as YYYY-MM-DD; null for a text that names no real day.
 */
export function readSheetDate(text: string): string | null {
  const value = trimmed(text);
  if (/^\d+$/.test(value)) {
    const number = Number(value);
    if (value.length > 15 || number < FIRST_DAY_NUMBER || number > LAST_DAY_NUMBER) return null;
    return formatDay(DAY_NUMBER_ORIGIN + number);
  }
  const yearFirst = /^(\d{4})-(\d{1,2})-(\d{1,2})$/.exec(value);
  if (yearFirst) return dateText(Number(yearFirst[1]), Number(yearFirst[2]), Number(yearFirst[3]));
  const dayFirst = /^(\d{1,2})([-/.])(\d{1,2})\2(\d{4}|\d{2})$/.exec(value);
  if (!dayFirst) return null;
  const year = Number(dayFirst[4]) + (dayFirst[4].length === 2 ? 2000 : 0);
  return dateText(year, Number(dayFirst[3]), Number(dayFirst[1]));
}

/** "8000", "8 000", "8.000", "8,000", "8.000 Ar", "8 000 Ar": whole ariary, 0 or more. */
export function readSheetAmount(text: string): number | null {
  const compact = withoutBlanks(trimmed(text).replace(/[aA][rR]$/, ''));
  if (/^\d{1,15}$/.test(compact)) return Number(compact);
  const grouped = /^\d{1,3}([.,])\d{3}(\1\d{3})*$/.exec(compact);
  if (!grouped) return null;
  const digits = compact.split(grouped[1]).join('');
  return digits.length > 15 ? null : Number(digits);
}

/** "40", "40 j", "40 jours": a whole number of days, 0 or more. */
export function readSheetDays(text: string): number | null {
  let compact = folded(text);
  for (const unit of ['jours', 'jour(s)', 'jour', 'j']) {
    if (compact.endsWith(unit) && compact.length > unit.length) {
      compact = compact.slice(0, -unit.length);
      break;
    }
  }
  return /^\d{1,15}$/.test(compact) ? Number(compact) : null;
}
