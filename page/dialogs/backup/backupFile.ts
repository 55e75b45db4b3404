import { todayDate } from '../../calc/dates';

/** The name proposed for a backup made on the day of `now`: one name per day. */
export function backupFileName(now: Date = new Date()): string {
  return `BACKUP_LOCATIONS_${todayDate(now)}.json`;
}

/** The backup document as the file holds it: JSON indented by two blanks per level. */
export function backupFileText(document: unknown): string {
  return JSON.stringify(document, null, 2);
}
