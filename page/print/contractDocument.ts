import { depositKindLabel, DOCUMENT_KIND, type Deposit } from '../calc/depositKinds';
import { formatAmount, formatDate } from '../calc/format';
import { breakdownClause, DAILY_FLAG, hasFlag, ONE_TIME_FLAG } from '../calc/notes';
import type { Client, Dossier } from '../calc/records';
import { numberOr0 } from '../calc/records';
import type { AgencyIdentity } from '../modes/agencyIdentity';
import { escapeHtml, orDash } from './escapeHtml';
import { PRINT_BUTTON_ID, PRINT_BUTTON_TEXT } from './summaryDocument';
import { agencyName } from './summaryFigures';

export const CONTRACT_TITLE = 'Contrat de location';

export type ContractMode = 'sale' | 'daily' | 'onetime';

export const CLAUSE_KEYS: Record<ContractMode, string> = {
  sale: 'rental_contract_clauses_sale',
  daily: 'rental_contract_clauses_daily',
  onetime: 'rental_contract_clauses_onetime',
};

/** What the contract says of the vehicle beyond the dossier's brand, when it is a registered one. */
export interface ContractVehicle {
  plate?: string | null;
  chassis_number?: string | null;
  engine_number?: string | null;
}

export interface ContractInputs {
  dossier: Dossier;
  client: Client | null;
  vehicle: ContractVehicle | null;
  /** The dossier's deposits; those still held are printed. */
  deposits: readonly Deposit[];
  agency: AgencyIdentity;
  /** The agency's clauses for the dossier's mode, as the user wrote them. */
  clauses: string;
  /** Today's date, YYYY-MM-DD. */
  today: string;
}

/** The application mode a dossier's notes flags give. */
export function contractMode(dossier: Dossier): ContractMode {
  if (hasFlag(dossier.notes, DAILY_FLAG)) return 'daily';
  if (hasFlag(dossier.notes, ONE_TIME_FLAG)) return 'onetime';
  return 'sale';
}

/** The place of signature: the last part of the agency's address ("Lot II, Antananarivo" → "Antananarivo"). */
export function signaturePlace(address: string): string {
  const parts = address.split(',').map((part) => part.trim()).filter((part) => part !== '');
  return parts.length > 0 ? parts[parts.length - 1] : '…………………';
}

function row(caption: string, value: string): string {
  return `<tr><th>${caption}</th><td>${value}</td></tr>`;
}

function agencyBlock(agency: AgencyIdentity): string {
  return `<div class="box"><b>L’agence : ${escapeHtml(agencyName(agency))}</b><br><span class="small">${[
    `Adresse : ${orDash(agency.adresse)}`,
    `Téléphone : ${orDash(agency.telephone)} · Email : ${orDash(agency.email)}`,
    `NIF : ${orDash(agency.nif)} · STAT : ${orDash(agency.stat)}`,
  ].join('<br>')}</span></div>`;
}

function clientBlock(dossier: Dossier, client: Client | null): string {
  const card = client?.cin ? `${escapeHtml(client.cin)} du ${escapeHtml(formatDate(client.cin_date))} à ${orDash(client.cin_place)}` : '—';
  const birth = client?.birth_date || client?.birth_place ? `${escapeHtml(formatDate(client?.birth_date))} à ${orDash(client?.birth_place)}` : '—';
  return `<h2>Le client</h2><table>${[
    row('Nom et prénoms', orDash(dossier.name)),
    row('CIN', card),
    row('Né(e) le', birth),
    row('Adresse', orDash(client?.address)),
    row('Téléphone', orDash(client?.phone)),
  ].join('')}</table>`;
}

function vehicleBlock(dossier: Dossier, vehicle: ContractVehicle | null): string {
  const rows = [row('Véhicule', orDash(dossier.brand))];
  if (vehicle) {
    rows.push(row('Immatriculation', orDash(vehicle.plate)), row('N° de châssis', orDash(vehicle.chassis_number)), row('N° de moteur', orDash(vehicle.engine_number)));
  }
  return `<h2>Le véhicule</h2><table>${rows.join('')}</table>`;
}

function termsBlock(dossier: Dossier, mode: ContractMode): string {
  const rate = numberOr0(dossier.daily_rate);
  const days = numberOr0(dossier.contract_days);
  const breakdown = breakdownClause(dossier.notes);
  const rows =
    mode === 'sale'
      ? [
          row('Formule', 'Location-vente'),
          row('Loyer journalier', escapeHtml(formatAmount(rate))),
          row('Date de début', escapeHtml(formatDate(dossier.start_date))),
          row('Date de fin', escapeHtml(formatDate(dossier.end_date))),
          row('Jours de contrat', escapeHtml(days)),
          row('Prix total', `${escapeHtml(formatAmount(rate * days))} (${escapeHtml(formatAmount(rate))} × ${escapeHtml(days)} jours)`),
          row('En cas de panne', escapeHtml(breakdown)),
        ]
      : mode === 'daily'
        ? [
            row('Formule', 'Location journalière sans date de fin'),
            row('Loyer journalier', escapeHtml(formatAmount(rate))),
            row('Date de début', escapeHtml(formatDate(dossier.start_date))),
            row('En cas de panne', escapeHtml(breakdown)),
          ]
        : [
            row('Formule', 'Location ponctuelle'),
            row('Du', escapeHtml(formatDate(dossier.start_date))),
            row('Au', escapeHtml(formatDate(dossier.end_date))),
            row('Nombre de jours', escapeHtml(days)),
            row('Total à payer', escapeHtml(formatAmount(rate * days))),
          ];
  return `<h2>Les conditions</h2><table>${rows.join('')}</table>`;
}

function depositLine(deposit: Deposit): string {
  if (deposit.kind === DOCUMENT_KIND) return `Document laissé : ${orDash(deposit.document)}`;
  const reference = deposit.reference ? ` (réf. ${escapeHtml(deposit.reference)})` : '';
  return `${escapeHtml(formatAmount(deposit.amount))} — ${escapeHtml(depositKindLabel(deposit.kind))}${reference}`;
}

function depositBlock(deposits: readonly Deposit[]): string {
  const held = deposits.filter((deposit) => deposit.returned_date === null);
  const lines = held.length === 0 ? ['Aucune caution.'] : held.map(depositLine);
  return `<h2>La caution</h2><div class="box" data-part="deposits">${lines.join('<br>')}</div>`;
}

function clausesBlock(clauses: string): string {
  const paragraphs = clauses.split(/\r?\n/).filter((line) => line.trim() !== '').map((line) => `<p>${escapeHtml(line)}</p>`);
  return `<h2>Les clauses</h2><div class="clauses">${paragraphs.join('')}</div>`;
}

const CONTRACT_STYLE = [
  '@page { size: A4; margin: 16mm; }',
  'body { font-family: Arial, sans-serif; color: #111; font-size: 13px; }',
  'h1 { font-size: 20px; text-align: center; margin: 0 0 12px; }',
  'h2 { font-size: 14px; margin: 14px 0 6px; text-transform: uppercase; }',
  '.box { border: 1px solid #222; padding: 8px; border-radius: 6px; }',
  'table { width: 100%; border-collapse: collapse; }',
  'th, td { border: 1px solid #333; padding: 4px 6px; text-align: left; vertical-align: top; }',
  'th { width: 32%; background: #eee; }',
  '.small { font-size: 12px; }',
  '.clauses p { margin: 4px 0; }',
  '.done { margin-top: 18px; }',
  '.signatures { display: grid; grid-template-columns: 1fr 1fr; gap: 24px; margin-top: 12px; }',
  '.signatures div { border-top: 1px solid #222; padding-top: 6px; min-height: 70px; text-align: center; font-weight: bold; }',
  '@media print { button { display: none; } }',
].join('\n');

/** The contract of a dossier, both sides to sign, as a complete HTML text without script. */
export function buildContractDocument({ dossier, client, vehicle, deposits, agency, clauses, today }: ContractInputs): string {
  const mode = contractMode(dossier);
  return [
    '<!DOCTYPE html>',
    '<html lang="fr">',
    '<head>',
    '<meta charset="utf-8">',
    `<title>${CONTRACT_TITLE}</title>`,
    `<style>\n${CONTRACT_STYLE}\n</style>`,
    '</head>',
    '<body>',
    `<button type="button" id="${PRINT_BUTTON_ID}">${PRINT_BUTTON_TEXT}</button>`,
    `<h1>CONTRAT DE LOCATION N° ${escapeHtml(dossier.id)}</h1>`,
    agencyBlock(agency),
    clientBlock(dossier, client),
    vehicleBlock(dossier, vehicle),
    termsBlock(dossier, mode),
    depositBlock(deposits),
    clausesBlock(clauses),
    `<p class="done">Fait à ${escapeHtml(signaturePlace(agency.adresse))}, le ${escapeHtml(formatDate(today))}</p>`,
    '<div class="signatures"><div>Le client</div><div>Pour l’agence</div></div>',
    '</body>',
    '</html>',
  ].join('\n');
}
