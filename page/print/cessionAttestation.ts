import { formatAmount, formatDate } from '../calc/format';
import type { Client, Dossier } from '../calc/records';
import type { AgencyIdentity } from '../modes/agencyIdentity';
import type { Vehicle } from '../screens/fleet/fleetRecords';
import { escapeHtml, orDash } from './escapeHtml';
import { agencyName } from './summaryFigures';
import { PRINT_BUTTON_ID, PRINT_BUTTON_TEXT } from './summaryDocument';

export const ATTESTATION_TITLE = 'Attestation de cession';

/** Everything the handover attestation of a paid-off sale-rental is made of. */
export interface AttestationInputs {
  dossier: Dossier;
  client: Client | null;
  vehicle: Vehicle;
  agency: AgencyIdentity;
  /** The sum of the dossier's payments. */
  totalPaid: number;
  /** The day the last payment closed the dossier, YYYY-MM-DD. */
  closingDate: string;
  /** Today's date, YYYY-MM-DD. */
  today: string;
}

/** A4, plain boxes, two signature blocks side by side; the print button left off paper. */
const ATTESTATION_STYLE = [
  '@page { size: A4; margin: 18mm; }',
  'body { font-family: Arial, sans-serif; color: #111; padding: 12px; font-size: 13px; line-height: 1.45; }',
  'h1 { font-size: 22px; text-align: center; margin: 8px 0 16px; }',
  'h2 { font-size: 14px; margin: 0 0 6px; }',
  '.box { border: 1px solid #222; padding: 10px 12px; margin: 10px 0; border-radius: 8px; }',
  '.statement { margin: 16px 0; text-align: justify; }',
  '.signatures { display: grid; grid-template-columns: 1fr 1fr; gap: 24px; margin-top: 36px; }',
  '.signature { border: 1px solid #222; border-radius: 8px; height: 120px; padding: 10px; font-weight: bold; }',
  '@media print { button { display: none; } }',
].join('\n');

function box(title: string, rows: string[]): string {
  return `<div class="box"><h2>${escapeHtml(title)}</h2>${rows.join('<br>')}</div>`;
}

function agencyRows(agency: AgencyIdentity): string[] {
  return [
    `<b>${escapeHtml(agencyName(agency))}</b>`,
    `Téléphone : ${orDash(agency.telephone)} · Email : ${orDash(agency.email)}`,
    `Adresse : ${orDash(agency.adresse)}`,
    `NIF : ${orDash(agency.nif)} · STAT : ${orDash(agency.stat)}`,
  ];
}

function clientRows(dossier: Dossier, client: Client | null): string[] {
  return [
    `Nom : <b>${orDash(dossier.name)}</b>`,
    `CIN : ${orDash(client?.cin)} du ${orDash(client?.cin_date ? formatDate(client.cin_date) : '')} à ${orDash(client?.cin_place)}`,
    `Adresse : ${orDash(client?.address)}`,
  ];
}

function vehicleRows(vehicle: Vehicle): string[] {
  return [
    `Modèle : <b>${orDash(vehicle.label)}</b>`,
    `Immatriculation : ${orDash(vehicle.plate)}`,
    `Numéro de châssis : ${orDash(vehicle.chassis_number)}`,
    `Numéro de moteur : ${orDash(vehicle.engine_number)}`,
    `Couleur : ${orDash(vehicle.colour)}`,
  ];
}

function contractRows(dossier: Dossier, totalPaid: number, closingDate: string): string[] {
  return [
    `Date de début : ${escapeHtml(formatDate(dossier.start_date))}`,
    `Date de fin : ${escapeHtml(formatDate(dossier.end_date))}`,
    `Jours du contrat : ${orDash(dossier.contract_days)}`,
    `Tarif journalier : ${escapeHtml(formatAmount(dossier.daily_rate))}`,
    `Total versé : <b>${escapeHtml(formatAmount(totalPaid))}</b>`,
    `Date de clôture : ${escapeHtml(formatDate(closingDate))}`,
  ];
}

/**
 * The handover attestation of a paid-off sale-rental as a complete HTML text:
 * who hands what over to whom, on which contract, with room for both
 * signatures. It carries no script, like the dossier summary.
 */
export function buildCessionAttestation({ dossier, client, vehicle, agency, totalPaid, closingDate, today }: AttestationInputs): string {
  const statement =
    `L’agence <b>${escapeHtml(agencyName(agency))}</b> atteste que <b>${orDash(dossier.name)}</b>, ayant réglé l’intégralité ` +
    `de son contrat de location-vente le ${escapeHtml(formatDate(closingDate))}, devient propriétaire du véhicule désigné ci-dessous, ` +
    'qui lui est remis ce jour avec ses papiers.';
  return [
    '<!DOCTYPE html>',
    '<html lang="fr">',
    '<head>',
    '<meta charset="utf-8">',
    `<title>${ATTESTATION_TITLE}</title>`,
    `<style>\n${ATTESTATION_STYLE}\n</style>`,
    '</head>',
    '<body>',
    `<button type="button" id="${PRINT_BUTTON_ID}">${PRINT_BUTTON_TEXT}</button>`,
    '<h1>ATTESTATION DE CESSION</h1>',
    box('L’agence', agencyRows(agency)),
    box('Le client', clientRows(dossier, client)),
    `<p class="statement">${statement}</p>`,
    box('Le véhicule', vehicleRows(vehicle)),
    box('Le contrat', contractRows(dossier, totalPaid, closingDate)),
    `<p>Fait le ${escapeHtml(formatDate(today))}, en deux exemplaires.</p>`,
    '<div class="signatures"><div class="signature">Le client</div><div class="signature">Pour l\'agence</div></div>',
    '</body>',
    '</html>',
  ].join('\n');
}
