import { formatAmount, formatDate } from '../calc/format';
import type { Client, Dossier, Movement } from '../calc/records';
import { numberOr0 } from '../calc/records';
import type { AgencyIdentity } from '../modes/agencyIdentity';
import { escapeHtml, orDash } from './escapeHtml';
import { agencyName, dossierMovements, totalPaid } from './summaryFigures';
import { SUMMARY_STYLE } from './summaryStyle';

export const SUMMARY_TITLE = 'Résumé PDF location';
export const PRINT_BUTTON_ID = 'print-button';
export const PRINT_BUTTON_TEXT = 'Imprimer / Enregistrer en PDF';

/** Everything one dossier summary is made of. */
export interface SummaryInputs {
  dossier: Dossier;
  /** The dossier's client, when it still exists. */
  client: Client | null;
  /** Movements read for the dossier; only those of the dossier are printed. */
  movements: readonly Movement[];
  agency: AgencyIdentity;
  modeTitle: string;
  /** Today's date, YYYY-MM-DD. */
  today: string;
}

const MOVEMENT_HEADERS = ['Date', 'Type', 'Montant', 'Jours', 'Reste jours', 'Reste montant', 'Note'];

function lines(values: string[]): string {
  return values.join('<br>');
}

function agencyBox(agency: AgencyIdentity): string {
  const details = lines([
    `Téléphone : ${orDash(agency.telephone)} · Email : ${orDash(agency.email)}`,
    `Adresse : ${orDash(agency.adresse)}`,
    `NIF : ${orDash(agency.nif)} · STAT : ${orDash(agency.stat)}`,
  ]);
  return `<div class="box"><b>${escapeHtml(agencyName(agency))}</b><br><span class="small">${details}</span></div>`;
}

function clientBox(dossier: Dossier, client: Client | null): string {
  return `<div class="box">${lines([
    '<b>Client</b>',
    orDash(dossier.name),
    `CIN : ${orDash(client?.cin)}`,
    `Téléphone : ${orDash(client?.phone)}`,
    `Adresse : ${orDash(client?.address)}`,
  ])}</div>`;
}

function contractBox(dossier: Dossier, modeTitle: string): string {
  return `<div class="box">${lines([
    '<b>Contrat</b>',
    `Type : ${escapeHtml(modeTitle)}`,
    `Matériel : ${escapeHtml(dossier.brand)}`,
    `Date début : ${escapeHtml(formatDate(dossier.start_date))}`,
    `Date fin : ${escapeHtml(formatDate(dossier.end_date))}`,
    `Jours contrat : ${escapeHtml(dossier.contract_days)}`,
    `Tarif : ${escapeHtml(formatAmount(dossier.daily_rate))}`,
  ])}</div>`;
}

function situationBox(dossier: Dossier, paid: number): string {
  const status = numberOr0(dossier.is_completed) !== 0 ? 'CLÔTURÉ' : 'EN COURS';
  return `<div class="box">${lines([
    '<b>Situation</b>',
    `Total versé : ${escapeHtml(formatAmount(paid))}`,
    `Reste client : ${escapeHtml(dossier.remaining_days)} jour(s) — ${escapeHtml(formatAmount(dossier.remaining_amount))}`,
    `Statut : ${status}`,
    `Notes : ${orDash(dossier.notes)}`,
  ])}</div>`;
}

function movementRow(movement: Movement): string {
  const cells = [
    formatDate(movement.movement_date),
    movement.type,
    formatAmount(movement.amount),
    movement.days_count ?? 0,
    movement.remaining_days ?? 0,
    formatAmount(movement.remaining_amount),
    movement.note,
  ];
  return `<tr>${cells.map((cell) => `<td>${escapeHtml(cell)}</td>`).join('')}</tr>`;
}

function movementsTable(movements: readonly Movement[]): string {
  const header = `<tr>${MOVEMENT_HEADERS.map((label) => `<th>${label}</th>`).join('')}</tr>`;
  return `<table><thead>${header}</thead><tbody>${movements.map(movementRow).join('')}</tbody></table>`;
}

/**
 * The one-page statement of a dossier as a complete HTML text. It carries no
 * script: the window it is written into is driven by the page that opens it.
 */
export function buildSummaryDocument({ dossier, client, movements, agency, modeTitle, today }: SummaryInputs): string {
  const own = dossierMovements(dossier.id, movements);
  return [
    '<!DOCTYPE html>',
    '<html lang="fr">',
    '<head>',
    '<meta charset="utf-8">',
    `<title>${SUMMARY_TITLE}</title>`,
    `<style>\n${SUMMARY_STYLE}\n</style>`,
    '</head>',
    '<body>',
    `<button type="button" id="${PRINT_BUTTON_ID}">${PRINT_BUTTON_TEXT}</button>`,
    '<h1>RÉSUMÉ DE SITUATION CLIENT LOCATION</h1>',
    agencyBox(agency),
    `<div class="grid">${clientBox(dossier, client)}${contractBox(dossier, modeTitle)}</div>`,
    situationBox(dossier, totalPaid(own)),
    '<h2>Historique des versements et mouvements</h2>',
    movementsTable(own),
    `<div class="sign">Fait le ${escapeHtml(formatDate(today))}<br><br>Signature</div>`,
    '</body>',
    '</html>',
  ].join('\n');
}
