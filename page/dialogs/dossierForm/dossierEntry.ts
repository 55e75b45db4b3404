import { addWorkingDays, endDateForDays, inclusiveDays, todayDate, todayPlus15Months, workingDaysBetween } from '../../calc/dates';
import { DAILY_FLAG, departDate, hasFlag } from '../../calc/notes';
import type { Dossier } from '../../calc/records';
import type { ModeKey } from '../../modes/modeTable';

export type RepairOption = '' | 'owner' | 'client' | 'reimburse';

/** The page's working copy of the dossier being created or edited; texts as typed. */
export interface DossierEntry {
  client_id: string;
  name: string;
  brand: string;
  daily_rate: string;
  type: string;
  start_date: string;
  end_date: string;
  contract_days: string;
  initial_remaining_days: string;
  old_real_start_date: string;
  notes: string;
  repair_option: RepairOption;
  owner_min: string;
  owner_max: string;
  owner_all: boolean;
  client_min: string;
  client_max: string;
  client_all: boolean;
  reimbursement_total: string;
  reimbursement_daily: string;
  /** The register's vehicle chosen for the dossier, '' for none. */
  vehicle_id: string;
}

export const TAKEOVER_FLAG = 'ANCIEN_CONTRAT_CAHIER';
export const DAILY_CONTRACT_DAYS = 36500;

function blankEntry(): DossierEntry {
  return {
    client_id: '',
    name: '',
    brand: '',
    daily_rate: '',
    type: '',
    start_date: '',
    end_date: '',
    contract_days: '',
    initial_remaining_days: '',
    old_real_start_date: '',
    notes: '',
    repair_option: '',
    owner_min: '',
    owner_max: '',
    owner_all: false,
    client_min: '',
    client_max: '',
    client_all: false,
    reimbursement_total: '',
    reimbursement_daily: '',
    vehicle_id: '',
  };
}

/** The entry as the page starts, before any mode is open. */
export function startEntry(now: Date = new Date()): DossierEntry {
  return {
    ...blankEntry(),
    daily_rate: '8000',
    type: 'moto',
    start_date: todayDate(now),
    end_date: todayPlus15Months(now),
    contract_days: '0',
  };
}

/** The defaults of a new dossier in the open mode and current tab. */
export function newDossierEntry(mode: ModeKey, currentTab: string, selectedRate: number, now: Date = new Date()): DossierEntry {
  const today = todayDate(now);
  const base = { ...blankEntry(), type: currentTab, start_date: today };
  if (mode === 'daily') return { ...base, daily_rate: '5000', contract_days: String(DAILY_CONTRACT_DAYS) };
  if (mode === 'onetime') return { ...base, daily_rate: '50000', end_date: endDateForDays(today, 1, now), contract_days: '1' };
  const end = todayPlus15Months(now);
  return { ...base, daily_rate: String(selectedRate), end_date: end, contract_days: String(workingDaysBetween(today, end)) };
}

/** The contract days that follow the dates in the sale and one-time modes. */
function daysFollowingDates(entry: DossierEntry, mode: ModeKey): DossierEntry {
  if (mode === 'sale') return { ...entry, contract_days: String(workingDaysBetween(entry.start_date, entry.end_date)) };
  if (mode === 'onetime') return { ...entry, contract_days: String(inclusiveDays(entry.start_date, entry.end_date)) };
  return entry;
}

/** A change of the entry; when either date changes value, the days follow the dates. */
export function changeEntry(previous: DossierEntry, change: Partial<DossierEntry>, mode: ModeKey): DossierEntry {
  const next = { ...previous, ...change };
  const datesMoved = next.start_date !== previous.start_date || next.end_date !== previous.end_date;
  return datesMoved ? daysFollowingDates(next, mode) : next;
}

/**
 * The entry aimed at the screen when the current tab, a rate list, the custom
 * tabs or the open mode change: the tab and rate of the screen, no client.
 */
export function aimEntryAtScreen(entry: DossierEntry, mode: ModeKey, currentTab: string, selectedRate: number): DossierEntry {
  const noClient = { ...entry, client_id: '', name: '' };
  if (mode === 'sale') return { ...noClient, type: currentTab, daily_rate: String(selectedRate) };
  if (mode === 'daily') {
    return { ...noClient, type: 'daily_simple', daily_rate: entry.daily_rate || '5000', end_date: '', contract_days: String(DAILY_CONTRACT_DAYS) };
  }
  const days = inclusiveDays(entry.start_date, entry.end_date);
  return { ...noClient, type: currentTab, daily_rate: entry.daily_rate || '50000', contract_days: String(days === 0 ? 1 : days) };
}

/** Entering or leaving a mode: aimed at the screen, then the days follow the dates. */
export function entryForModeChange(entry: DossierEntry, mode: ModeKey, currentTab: string, selectedRate: number): DossierEntry {
  return daysFollowingDates(aimEntryAtScreen(entry, mode, currentTab, selectedRate), mode);
}

/** Typing the contract days of a sale contract moves its end date by working days. */
export function typeSaleDays(entry: DossierEntry, text: string, now: Date = new Date()): Partial<DossierEntry> {
  return { contract_days: text, end_date: addWorkingDays(entry.start_date, text === '' ? 0 : text, now) };
}

/** Typing the days of a one-time rental moves its end date by calendar days. */
export function typeOneTimeDays(entry: DossierEntry, text: string, now: Date = new Date()): Partial<DossierEntry> {
  return { contract_days: text, end_date: endDateForDays(entry.start_date, text === '' ? 1 : text, now) };
}

/** The segments that carry a takeover ("ANCIEN_CONTRAT_CAHIER" and the "DEPART=" right after it). */
function withoutTakeoverSegments(notes: string): string {
  const segments = notes.split('|');
  const kept: string[] = [];
  for (let i = 0; i < segments.length; i += 1) {
    if (segments[i] === TAKEOVER_FLAG) {
      if (segments[i + 1]?.startsWith('DEPART=')) i += 1;
      continue;
    }
    kept.push(segments[i]);
  }
  return kept.join('|');
}

/** The notes shown for an edit: every mode flag is dropped with the "|" after it. */
export function notesShownForEdit(notes: string, takeover: boolean): string {
  const shown = notes.replace(/APP_MODE=[^|]*\|?/g, '');
  return takeover ? withoutTakeoverSegments(shown) : shown;
}

function repairOptionOf(notes: string): RepairOption {
  if (notes.includes('A_REMBOURSER')) return 'reimburse';
  if (notes.includes('A_LA_CHARGE_DU_CLIENT')) return 'client';
  if (notes.includes('A_LA_CHARGE_DU_PROPRIETAIRE')) return 'owner';
  return '';
}

function textOrEmpty(value: unknown): string {
  return value === null || value === undefined ? '' : String(value);
}

/**
 * The entry filled from a dossier opened for an edit. A sale dossier taken
 * over from the paper ledger keeps its takeover: its remaining days are its
 * stored contract days, so that saving it unchanged changes nothing; any
 * other dossier opens with no takeover.
 */
export function entryFromDossier(dossier: Dossier, mode: ModeKey, now: Date = new Date()): DossierEntry {
  const notes = dossier.notes ?? '';
  const takeover = mode === 'sale' && notes.includes(TAKEOVER_FLAG);
  const storedEnd = dossier.end_date ?? '';
  const rate = Number(dossier.daily_rate);
  return {
    ...blankEntry(),
    client_id: textOrEmpty(dossier.client_id),
    name: dossier.name ?? '',
    brand: dossier.brand ?? '',
    daily_rate: rate ? String(dossier.daily_rate) : '',
    type: dossier.type ?? '',
    start_date: dossier.start_date ?? '',
    end_date: storedEnd !== '' ? storedEnd : hasFlag(notes, DAILY_FLAG) ? '' : todayPlus15Months(now),
    contract_days: String(dossier.contract_days ?? 0),
    initial_remaining_days: takeover ? String(dossier.contract_days ?? 0) : '',
    old_real_start_date: departDate(notes) || todayDate(now),
    notes: notesShownForEdit(notes, takeover),
    repair_option: repairOptionOf(notes),
    vehicle_id: textOrEmpty(dossier.vehicle_id),
  };
}

/** What the daily mode collects each day: the rate (or the selected rate), plus the repayment share. */
export function dailyTotal(entry: DossierEntry, mode: ModeKey, selectedRate: number): number {
  const rateText = entry.daily_rate;
  const rate = rateText !== '' ? Number(rateText) : selectedRate;
  let total = Number.isFinite(rate) ? rate : 0;
  if (mode === 'daily' && entry.repair_option === 'reimburse') total += Number(entry.reimbursement_daily || 0) || 0;
  return total;
}
