import { parseDay, weekday } from '../../calc/calendarDay';
import { formatDate } from '../../calc/format';

const WEEKDAYS = ['Dimanche', 'Lundi', 'Mardi', 'Mercredi', 'Jeudi', 'Vendredi', 'Samedi'];

/** "Mercredi 15/05/2024". */
export function dayHeading(date: string): string {
  const day = parseDay(date);
  return day === null ? formatDate(date) : `${WEEKDAYS[weekday(day)]} ${formatDate(date)}`;
}

/** "15/05" for a chart's axis. */
export function shortDate(date: string): string {
  return `${date.slice(8, 10)}/${date.slice(5, 7)}`;
}
