import { todayDate } from '../calc/dates';
import type { Dossier, Movement } from '../calc/records';
import type { AgencyIdentity } from '../modes/agencyIdentity';
import { browserOpener } from '../print/printDossierSummary';
import { buildReceiptDocument } from './receiptDocument';
import { vehicleOf } from './receiptFigures';
import { openReceiptWindow } from './receiptPage';

export interface ReceiptRequest {
  movement: Movement;
  /** The loaded dossier list, where the payment's dossier is looked up. */
  dossiers: readonly Dossier[];
  agency: AgencyIdentity;
  modeTitle: string;
}

/**
 * Opens the payment's receipt in a new window, which shows the print dialog
 * as the dossier summary does; its page is cut to the receipt's length.
 */
export function printPaymentReceipt({ movement, dossiers, agency, modeTitle }: ReceiptRequest, opener = browserOpener, now = new Date()): boolean {
  const html = buildReceiptDocument({ movement, vehicle: vehicleOf(movement, dossiers), modeTitle, agency, today: todayDate(now) });
  return openReceiptWindow(html, opener);
}
