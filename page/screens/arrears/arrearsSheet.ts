import { formatAmount, formatDate } from '../../calc/format';
import type { AgencyIdentity } from '../../modes/agencyIdentity';
import { escapeHtml } from '../../print/escapeHtml';
import { agencyName } from '../../print/summaryFigures';
import { PRINT_BUTTON_ID, PRINT_BUTTON_TEXT } from '../../print/summaryDocument';
import { SUMMARY_STYLE } from '../../print/summaryStyle';
import type { ArrearsRow } from './arrearsData';
import { CUT_OFF_LINE, lastPaymentText, promiseText } from './arrearsLabels';

export const SHEET_TITLE = 'Feuille de relance';
const HEADERS = ['Client', 'Téléphone', 'Matériel', 'Jours de retard', 'Montant en retard', 'Payé jusqu’au', 'Dernier versement', 'Promesse', 'Observations'];
const SHEET_STYLE = `${SUMMARY_STYLE}\n@page { size: A4; margin: 12mm; }\n.observations { width: 22%; }`;

export interface SheetInputs {
  agency: AgencyIdentity;
  modeTitle: string;
  /** The day of the arrears, YYYY-MM-DD. */
  day: string;
  rows: readonly ArrearsRow[];
}

function rowLine(row: ArrearsRow): string {
  const cells = [row.name, row.phone || '—', row.brand, String(row.days_late), formatAmount(row.amount_late), formatDate(row.paid_until), lastPaymentText(row), promiseText(row.promise)];
  return `<tr>${cells.map((cell) => `<td>${escapeHtml(cell)}</td>`).join('')}<td class="observations"></td></tr>`;
}

/** The day's collection sheet of a mode: one A4 document, a blank "Observations" column for the collector. */
export function buildArrearsSheet({ agency, modeTitle, day, rows }: SheetInputs): string {
  return [
    '<!DOCTYPE html><html lang="fr"><head><meta charset="utf-8">',
    `<title>${SHEET_TITLE} ${escapeHtml(formatDate(day))}</title>`,
    `<style>\n${SHEET_STYLE}\n</style></head><body>`,
    `<button type="button" id="${PRINT_BUTTON_ID}">${PRINT_BUTTON_TEXT}</button>`,
    `<h1>${SHEET_TITLE} — ${escapeHtml(modeTitle)}</h1>`,
    `<div class="box"><b>${escapeHtml(agencyName(agency))}</b><br><span class="small">Au ${escapeHtml(formatDate(day))} · ${rows.length} dossier(s) · ${escapeHtml(CUT_OFF_LINE)}</span></div>`,
    `<table><thead><tr>${HEADERS.map((header) => `<th>${escapeHtml(header)}</th>`).join('')}</tr></thead>`,
    `<tbody>${rows.map(rowLine).join('')}</tbody></table>`,
    '</body></html>',
  ].join('\n');
}
