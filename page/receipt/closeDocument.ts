import { formatAmount, formatDate } from '../calc/format';
import { closeTime, differenceText, type CashClose } from '../dialogs/cashJournal/cashClose';
import { escapeHtml } from '../print/escapeHtml';
import { PRINT_BUTTON_ID, PRINT_BUTTON_TEXT } from '../print/summaryDocument';
import { RECEIPT_STYLE } from './receiptStyle';

export const CLOSE_RECEIPT_TITLE = 'Clôture de caisse';

function row(label: string, value: string): string {
  return `<div class="row"><span class="label">${label}</span><span class="value">${escapeHtml(value)}</span></div>`;
}

/**
 * A day's cash close on the receipt printer's roll: the day, when it was
 * counted, the cash expected then, the cash counted and what is off, the
 * note, and whether a later payment calls for a new count.
 */
export function buildCloseDocument(close: CashClose, review: { expectedNow: number } | null, today: string): string {
  const lines = [
    '<!DOCTYPE html>',
    '<html lang="fr">',
    '<head>',
    '<meta charset="utf-8">',
    `<title>${CLOSE_RECEIPT_TITLE}</title>`,
    `<style>\n${RECEIPT_STYLE}\n</style>`,
    '</head>',
    '<body>',
    `<button type="button" id="${PRINT_BUTTON_ID}">${PRINT_BUTTON_TEXT}</button>`,
    '<h1>CLÔTURE DE CAISSE</h1>',
    row('Journée', formatDate(close.close_date)),
    row('Comptée le', closeTime(close.created_at)),
    row('Espèces attendues', formatAmount(close.expected)),
    row('Espèces comptées', formatAmount(close.counted)),
    `<div class="amount">${escapeHtml(differenceText(close.difference).text)}</div>`,
    `<div class="note"><span class="label">Note :</span> ${close.note === '' ? '—' : escapeHtml(close.note)}</div>`,
  ];
  if (review) lines.push(`<div class="note">À revoir : espèces attendues maintenant ${escapeHtml(formatAmount(review.expectedNow))}</div>`);
  lines.push(`<div class="sign">Fait le ${escapeHtml(formatDate(today))}<br><br>Signature</div>`, '</body>', '</html>');
  return lines.join('\n');
}
