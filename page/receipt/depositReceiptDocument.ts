import { depositKindLabel, DOCUMENT_KIND, type Deposit } from '../calc/depositKinds';
import { formatAmount, formatDate } from '../calc/format';
import type { AgencyIdentity } from '../modes/agencyIdentity';
import { escapeHtml, orDash } from '../print/escapeHtml';
import { PRINT_BUTTON_ID, PRINT_BUTTON_TEXT } from '../print/summaryDocument';
import { agencyName } from '../print/summaryFigures';
import { row } from './receiptDocument';
import { RECEIPT_STYLE } from './receiptStyle';

export const DEPOSIT_RECEIPT_TITLE = 'Reçu de caution';
export const RETURN_RECEIPT_TITLE = 'Restitution de caution';

export interface DepositReceiptInputs {
  deposit: Deposit;
  /** The dossier's client name and vehicle. */
  clientName: string;
  vehicle: string;
  agency: AgencyIdentity;
  /** Today's date, YYYY-MM-DD. */
  today: string;
}

function page(title: string, heading: string, agency: AgencyIdentity, body: string[], today: string): string {
  return [
    '<!DOCTYPE html>',
    '<html lang="fr">',
    '<head>',
    '<meta charset="utf-8">',
    `<title>${title}</title>`,
    `<style>\n${RECEIPT_STYLE}\n</style>`,
    '</head>',
    '<body>',
    `<button type="button" id="${PRINT_BUTTON_ID}">${PRINT_BUTTON_TEXT}</button>`,
    `<div class="agency"><b>${escapeHtml(agencyName(agency))}</b><br><span class="small">Tél : ${orDash(agency.telephone)}<br>Adresse : ${orDash(agency.adresse)}</span></div>`,
    `<h1>${heading}</h1>`,
    ...body,
    `<div class="sign">Fait le ${escapeHtml(formatDate(today))}<br><br>Signature</div>`,
    '</body>',
    '</html>',
  ].join('\n');
}

function heldPart(deposit: Deposit): string {
  if (deposit.kind === DOCUMENT_KIND) return `<div class="amount">Document laissé<b>${orDash(deposit.document)}</b></div>`;
  return `<div class="amount">Caution reçue<b>${escapeHtml(formatAmount(deposit.amount))}</b></div>`;
}

/** The receipt given when a deposit is left: what, how, for which dossier. */
export function buildDepositReceipt({ deposit, clientName, vehicle, agency, today }: DepositReceiptInputs): string {
  return page(DEPOSIT_RECEIPT_TITLE, 'REÇU DE CAUTION', agency, [
    `<p class="number">N° ${escapeHtml(deposit.id)}</p>`,
    row('Date', orDash(formatDate(deposit.deposit_date))),
    row('Client', orDash(clientName)),
    row('Matériel', orDash(vehicle)),
    heldPart(deposit),
    `<div class="means">Type : ${escapeHtml(depositKindLabel(deposit.kind))}${deposit.reference ? ` · Réf. ${escapeHtml(deposit.reference)}` : ''}</div>`,
    `<div class="note"><span class="label">Note :</span> ${orDash(deposit.note)}</div>`,
  ], today);
}

/** The receipt given when a deposit goes back: what was given back, what the agency kept and why. */
export function buildReturnReceipt({ deposit, clientName, vehicle, agency, today }: DepositReceiptInputs): string {
  const money = deposit.kind !== DOCUMENT_KIND;
  return page(RETURN_RECEIPT_TITLE, 'RESTITUTION DE CAUTION', agency, [
    `<p class="number">N° ${escapeHtml(deposit.id)}</p>`,
    row('Rendue le', orDash(formatDate(deposit.returned_date))),
    row('Client', orDash(clientName)),
    row('Matériel', orDash(vehicle)),
    row('Caution du', orDash(formatDate(deposit.deposit_date))),
    money
      ? row('Caution', escapeHtml(formatAmount(deposit.amount)))
      : row('Document', orDash(deposit.document)),
    money ? `<div class="amount">Montant rendu<b>${escapeHtml(formatAmount(deposit.returned_amount))}</b></div>` : '<div class="amount">Document rendu</div>',
    ...(deposit.kept_amount > 0
      ? [row('Montant retenu', escapeHtml(formatAmount(deposit.kept_amount))), `<div class="note"><span class="label">Raison :</span> ${orDash(deposit.kept_reason)}</div>`]
      : []),
    `<div class="means">Type : ${escapeHtml(depositKindLabel(deposit.kind))}</div>`,
  ], today);
}
