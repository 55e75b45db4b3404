import { todayDate } from '../calc/dates';
import type { Deposit } from '../calc/depositKinds';
import type { AgencyIdentity } from '../modes/agencyIdentity';
import { browserOpener } from '../print/printDossierSummary';
import type { WindowOpener } from '../print/summaryWindow';
import { buildDepositReceipt, buildReturnReceipt } from './depositReceiptDocument';
import { openReceiptWindow } from './receiptPage';

export interface DepositReceiptRequest {
  deposit: Deposit;
  clientName: string;
  vehicle: string;
  agency: AgencyIdentity;
}

/** Opens the receipt of a deposit received, or of its return once given back, cut to the receipt's length. */
export function printDepositReceipt(request: DepositReceiptRequest, opener: WindowOpener = browserOpener, now = new Date()): boolean {
  const inputs = { ...request, today: todayDate(now) };
  const html = request.deposit.returned_date === null ? buildDepositReceipt(inputs) : buildReturnReceipt(inputs);
  return openReceiptWindow(html, opener);
}
