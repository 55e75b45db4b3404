import { formatDay, parseDay, weekday } from '../../calc/calendarDay';

/** A period of whole days, both ends included, written YYYY-MM-DD. */
export interface Period {
  from: string;
  to: string;
}

export type QuickChoice = 'today' | 'yesterday' | 'week' | 'month';

export const QUICK_CHOICES: readonly { key: QuickChoice; label: string }[] = [
  { key: 'today', label: 'Aujourd’hui' },
  { key: 'yesterday', label: 'Hier' },
  { key: 'week', label: 'Cette semaine' },
  { key: 'month', label: 'Ce mois' },
];

/** The chart always covers at least this many days. */
export const CHART_MIN_DAYS = 30;
/** The longest period the cash report accepts, in days. */
export const LONGEST_PERIOD_DAYS = 3700;

export const PERIOD_INCOMPLETE = 'Choisissez la date de début et la date de fin.';
export const PERIOD_REVERSED = 'Période invalide : la fin précède le début.';
export const PERIOD_TOO_LONG = 'Période trop longue : dix ans au plus.';

/** A quick choice as a period, counted from today: a week starts on Monday, a month on its first day. */
export function quickPeriod(choice: QuickChoice, today: string): Period {
  const day = parseDay(today);
  if (day === null) return { from: today, to: today };
  switch (choice) {
    case 'today':
      return { from: today, to: today };
    case 'yesterday':
      return { from: formatDay(day - 1), to: formatDay(day - 1) };
    case 'week':
      return { from: formatDay(day - ((weekday(day) + 6) % 7)), to: today };
    case 'month':
      return { from: `${today.slice(0, 8)}01`, to: today };
  }
}

/** The quick choice that gives exactly this period today, if any. */
export function matchingChoice(period: Period, today: string): QuickChoice | null {
  return QUICK_CHOICES.find(({ key }) => {
    const choice = quickPeriod(key, today);
    return choice.from === period.from && choice.to === period.to;
  })?.key ?? null;
}

/** Days in the period, both ends included; 0 when it is not a period. */
export function periodDays({ from, to }: Period): number {
  const first = parseDay(from);
  const last = parseDay(to);
  return first === null || last === null || last < first ? 0 : last - first + 1;
}

/** Why the period cannot be read, in the words the cash report would use; null when it can. */
export function periodProblem({ from, to }: Period): string | null {
  const first = parseDay(from);
  const last = parseDay(to);
  if (first === null || last === null) return PERIOD_INCOMPLETE;
  if (last < first) return PERIOD_REVERSED;
  if (last - first + 1 > LONGEST_PERIOD_DAYS) return PERIOD_TOO_LONG;
  return null;
}

/** The days the chart shows: the period, or the 30 days that end with it when it is shorter. */
export function chartPeriod(period: Period): Period {
  if (periodDays(period) >= CHART_MIN_DAYS) return period;
  const last = parseDay(period.to)!;
  return { from: formatDay(last - (CHART_MIN_DAYS - 1)), to: period.to };
}
