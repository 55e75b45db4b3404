import { todayDate } from '../calc/dates';

/** Today's local calendar date, YYYY-MM-DD. */
export function today(): string {
  return todayDate(new Date());
}

/** The stamp written into `created_at`: the current instant in UTC, with milliseconds. */
export function nowStamp(): string {
  return new Date().toISOString();
}
