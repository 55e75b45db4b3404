/** A cell of the preview as the import will read it: dates and amounts in the screen's own forms, what cannot be read kept as written. */
import { formatAmount, formatDate } from '../../calc/format';
import { readSheetAmount, readSheetDate, readSheetDays } from '../../fallback/routes/sheetImport/sheetValues';
import type { ImportMember } from './importColumns';

export interface PreviewCell {
  text: string;
  /** The text is not what the import can read: the check will refuse it. */
  unreadable: boolean;
}

const DATE_MEMBERS: readonly ImportMember[] = ['start_date', 'end_date', 'due_from'];
const DAY_MEMBERS: readonly ImportMember[] = ['contract_days', 'remaining_days'];

export function previewCell(member: ImportMember, text: string | undefined): PreviewCell {
  const value = text ?? '';
  if (value === '') return { text: '', unreadable: false };
  if (DATE_MEMBERS.includes(member)) {
    const date = readSheetDate(value);
    return date === null ? { text: value, unreadable: true } : { text: formatDate(date), unreadable: false };
  }
  if (member === 'daily_rate') {
    const amount = readSheetAmount(value);
    return amount === null ? { text: value, unreadable: true } : { text: formatAmount(amount), unreadable: false };
  }
  if (DAY_MEMBERS.includes(member)) {
    const days = readSheetDays(value);
    return days === null ? { text: value, unreadable: true } : { text: `${days} j`, unreadable: false };
  }
  return { text: value, unreadable: false };
}
