import { todayDate } from '../calc/dates';
import type { CashClose } from '../dialogs/cashJournal/cashClose';
import { browserOpener } from '../print/printDossierSummary';
import { openSummaryWindow, type WindowOpener } from '../print/summaryWindow';
import { buildCloseDocument } from './closeDocument';
import { fitPageToReceipt } from './receiptPage';

/** Opens the close in a new window cut to the receipt's length, which shows the print dialog as the receipts do. */
export function printCashClose(close: CashClose, review: { expectedNow: number } | null, opener = browserOpener, now = new Date()): boolean {
  let opened: Window | null = null;
  const keepingWindow: WindowOpener = { ...opener, open: (...args) => (opened = opener.open(...args)) };
  if (!openSummaryWindow(buildCloseDocument(close, review, todayDate(now)), keepingWindow) || !opened) return false;
  fitPageToReceipt(opened);
  return true;
}
