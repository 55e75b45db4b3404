import { formatDay, isSunday, localDateText, parseDay } from './calendarDay';

export function todayDate(now: Date = new Date()): string {
  return localDateText(now);
}

/** Default end date of a sale contract: 15 calendar months ahead, an impossible day running on into the next month. */
export function todayPlus15Months(now: Date = new Date()): string {
  const start = parseDay(todayDate(now))!;
  const date = new Date(start * 86_400_000);
  const moved = Date.UTC(date.getUTCFullYear(), date.getUTCMonth() + 15, date.getUTCDate());
  return formatDay(moved / 86_400_000);
}

function countWorkingDaysFrom(first: number, dayCount: number): number {
  const fullWeeks = Math.floor(dayCount / 7);
  let count = fullWeeks * 6;
  for (let day = first + fullWeeks * 7; day < first + dayCount; day += 1) {
    if (!isSunday(day)) count += 1;
  }
  return count;
}

/** Working days (Sundays left out) from start included to end excluded. */
export function workingDaysBetween(start: string, end: string): number {
  const first = parseDay(start);
  const last = parseDay(end);
  if (first === null || last === null || last <= first) return 0;
  return countWorkingDaysFrom(first, last - first);
}

/** Calendar days from start to end, both included. */
export function inclusiveDays(start: string, end: string): number {
  const first = parseDay(start);
  const last = parseDay(end);
  if (first === null || last === null || last < first) return 0;
  return last - first + 1;
}

function countOrZero(n: unknown): number {
  const value = Number(n);
  return Number.isFinite(value) && value > 0 ? value : 0;
}

/** The day reached after n working days, stepping over Sundays without counting them. */
export function addWorkingDays(start: string | null | undefined, n?: unknown, now: Date = new Date()): string {
  const from = start ? start : todayDate(now);
  const first = parseDay(from);
  let left = countOrZero(n);
  if (first === null || left === 0) return from;
  // Every run of seven days holds six working days; the last, partial run is walked.
  const fullWeeks = Math.floor((Math.ceil(left) - 1) / 6);
  let day = first + fullWeeks * 7;
  left -= fullWeeks * 6;
  while (left > 0) {
    day += 1;
    if (!isSunday(day)) left -= 1;
  }
  return formatDay(day);
}

/** The last day of an n-day period that begins on start (n below 1 counts as 1). */
export function endDateForDays(start: string | null | undefined, n?: unknown, now: Date = new Date()): string {
  const from = start ? start : todayDate(now);
  const first = parseDay(from);
  const value = Math.floor(Number(n));
  const days = Number.isFinite(value) && value >= 1 ? value : 1;
  if (first === null) return from;
  return formatDay(first + days - 1);
}
