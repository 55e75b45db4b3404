import { todayDate } from '../calc/dates';
import type { CashClose } from '../dialogs/cashJournal/cashClose';
import { browserOpener } from '../print/printDossierSummary';
import { buildCloseDocument } from './closeDocument';
import { openReceiptWindow } from './receiptPage';

/** Opens the close in a new window cut to the receipt's length, which shows the print dialog as the receipts do. */
export function printCashClose(close: CashClose, review: { expectedNow: number } | null, opener = browserOpener, now = new Date()): boolean {
  return openReceiptWindow(buildCloseDocument(close, review, todayDate(now)), opener);
}
