import { inclusiveDays, workingDaysBetween } from '../../calc/dates';
import { DAILY_FLAG, ONE_TIME_FLAG } from '../../calc/notes';
import { fullName } from '../../calc/format';
import type { Client } from '../../calc/records';
import type { ModeKey } from '../../modes/modeTable';
import { DAILY_CONTRACT_DAYS, TAKEOVER_FLAG, dailyTotal, type DossierEntry } from './dossierEntry';

export const MISSING_CLIENT = 'Veuillez choisir un client enregistré.';
export const MISSING_REAL_START = 'Pour un ancien contrat depuis cahier, veuillez saisir la vraie date de départ du client.';
export const SAVE_FAILED = 'Erreur lors de l’enregistrement du dossier location.';

function breakdownClause(entry: DossierEntry): string | null {
  switch (entry.repair_option) {
    case 'owner':
      return `PANNE=A_LA_CHARGE_DU_PROPRIETAIRE;MIN=${entry.owner_all ? 'TOUS' : entry.owner_min};MAX=${entry.owner_all ? 'TOUS' : entry.owner_max}`;
    case 'client':
      return `PANNE=A_LA_CHARGE_DU_CLIENT;MIN=${entry.client_all ? 'TOUS' : entry.client_min};MAX=${entry.client_all ? 'TOUS' : entry.client_max}`;
    case 'reimburse':
      return `PANNE=A_REMBOURSER_AUX_VERSEMENTS;TOTAL=${entry.reimbursement_total || 0};JOUR=${entry.reimbursement_daily || 0};TARIF_LOCATION=${entry.daily_rate || 0}`;
    default:
      return null;
  }
}

export function isTakeover(entry: DossierEntry, mode: ModeKey): boolean {
  return mode === 'sale' && entry.initial_remaining_days.trim() !== '';
}

/** The flags of the mode, the breakdown option, the takeover and the user's note, joined by "|". */
export function buildNotes(entry: DossierEntry, mode: ModeKey): string {
  const parts: string[] = [];
  if (mode === 'daily') {
    parts.push(DAILY_FLAG);
    const clause = breakdownClause(entry);
    if (clause) parts.push(clause);
  }
  if (mode === 'onetime') parts.push(ONE_TIME_FLAG);
  if (mode === 'sale' && entry.initial_remaining_days.trim() !== '') {
    parts.push(`${TAKEOVER_FLAG}|DEPART=${entry.old_real_start_date}`);
  }
  const note = entry.notes.trim();
  if (note !== '') parts.push(`NOTE=${note}`);
  return parts.join('|');
}

function contractDays(entry: DossierEntry, mode: ModeKey, takeover: boolean): number {
  if (mode === 'daily') return DAILY_CONTRACT_DAYS;
  if (mode === 'onetime') {
    if (entry.contract_days !== '') return Number(entry.contract_days);
    return inclusiveDays(entry.start_date, entry.end_date) || 1;
  }
  if (takeover) return Number(entry.initial_remaining_days);
  if (entry.contract_days !== '') return Number(entry.contract_days);
  return workingDaysBetween(entry.start_date, entry.end_date);
}

export interface SaveContext {
  mode: ModeKey;
  currentTab: string;
  selectedRate: number;
  clients: readonly Client[];
  editedId: number | null;
}

export type SaveRequest =
  | { refused: string }
  | { method: 'POST' | 'PUT'; path: string; body: Record<string, unknown> };

/** The request that saves the entry, or the message that stops the save. */
export function saveRequest(entry: DossierEntry, context: SaveContext): SaveRequest {
  const client = context.clients.find((candidate) => String(candidate.id) === entry.client_id);
  const name = client ? fullName(client) : entry.name;
  if (name === '') return { refused: MISSING_CLIENT };
  const takeover = isTakeover(entry, context.mode);
  if (takeover && entry.old_real_start_date === '') return { refused: MISSING_REAL_START };

  const body: Record<string, unknown> = {
    ...entry,
    client_id: entry.client_id === '' ? null : Number(entry.client_id),
    name,
    daily_rate: context.mode === 'sale' ? context.selectedRate : dailyTotal(entry, context.mode, context.selectedRate),
    type: context.currentTab,
    end_date: context.mode === 'daily' ? '' : entry.end_date,
    contract_days: contractDays(entry, context.mode, takeover),
    initial_remaining_days: takeover ? Number(entry.initial_remaining_days) : null,
    old_real_start_date: takeover ? entry.old_real_start_date : null,
    notes: buildNotes(entry, context.mode),
    vehicle_id: entry.vehicle_id === '' ? null : Number(entry.vehicle_id),
  };
  if (context.editedId === null) return { method: 'POST', path: '/native/rentals', body };
  return { method: 'PUT', path: `/native/rentals/${context.editedId}`, body };
}
