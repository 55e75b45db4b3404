import { paymentMethodText } from '../calc/paymentMethods';
import { formatAmount, formatDate } from '../calc/format';
import type { Movement } from '../calc/records';
import type { AgencyIdentity } from '../modes/agencyIdentity';
import { escapeHtml, orDash } from '../print/escapeHtml';
import { PRINT_BUTTON_ID, PRINT_BUTTON_TEXT } from '../print/summaryDocument';
import { agencyName } from '../print/summaryFigures';
import { movementTypeLabel } from '../screens/history/historyColumns';
import { recordedAt, remainingAfter } from './receiptFigures';
import { RECEIPT_STYLE } from './receiptStyle';

export const RECEIPT_TITLE = 'Reçu de paiement';

/** Everything one payment receipt is made of. */
export interface ReceiptInputs {
  movement: Movement;
  /** The brand of the payment's dossier; empty when the dossier is gone. */
  vehicle: string;
  modeTitle: string;
  agency: AgencyIdentity;
  /** Today's date, YYYY-MM-DD. */
  today: string;
}

function agencyBlock(agency: AgencyIdentity): string {
  const details = [
    `Tél : ${orDash(agency.telephone)}`,
    `Email : ${orDash(agency.email)}`,
    `Adresse : ${orDash(agency.adresse)}`,
    `NIF : ${orDash(agency.nif)} · STAT : ${orDash(agency.stat)}`,
  ].join('<br>');
  return `<div class="agency"><b>${escapeHtml(agencyName(agency))}</b><br><span class="small">${details}</span></div>`;
}

/** One "label … value" line; the value is already HTML text. */
export function row(label: string, value: string): string {
  return `<div class="row"><span class="label">${label}</span><span class="value">${value}</span></div>`;
}

/**
 * A payment receipt as a complete HTML text, sized for a receipt printer's
 * roll. Like the dossier summary it carries no script: the page that opens
 * its window starts the print.
 */
export function buildReceiptDocument({ movement, vehicle, modeTitle, agency, today }: ReceiptInputs): string {
  return [
    '<!DOCTYPE html>',
    '<html lang="fr">',
    '<head>',
    '<meta charset="utf-8">',
    `<title>${RECEIPT_TITLE}</title>`,
    `<style>\n${RECEIPT_STYLE}\n</style>`,
    '</head>',
    '<body>',
    `<button type="button" id="${PRINT_BUTTON_ID}">${PRINT_BUTTON_TEXT}</button>`,
    agencyBlock(agency),
    '<h1>REÇU DE PAIEMENT</h1>',
    `<p class="number">N° ${escapeHtml(movement.id)}</p>`,
    row('Date', orDash(formatDate(movement.movement_date))),
    row('Enregistré le', orDash(recordedAt(movement.created_at))),
    row('Client', orDash(movement.client_name)),
    row('Matériel', orDash(vehicle)),
    row('Type', orDash(modeTitle)),
    row('Opération', orDash(movementTypeLabel(movement.type))),
    `<div class="amount">Montant versé<b>${escapeHtml(formatAmount(movement.amount))}</b></div>`,
    `<div class="means">Mode : ${escapeHtml(paymentMethodText(movement.payment_method, movement.payment_reference))}</div>`,
    row('Reste', escapeHtml(remainingAfter(movement))),
    `<div class="note"><span class="label">Note :</span> ${orDash(movement.note)}</div>`,
    `<div class="sign">Fait le ${escapeHtml(formatDate(today))}<br><br>Signature</div>`,
    '</body>',
    '</html>',
  ].join('\n');
}
