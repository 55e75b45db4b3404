import { workingDaysBetween } from '../calc/dates';
import { DAILY_FLAG, departDate, hasFlag, ONE_TIME_FLAG } from '../calc/notes';
import { numberOf, textOf, type StoredRecord } from './recordValues';

/** The figures the browser store gives each dossier, counted in whole days. */
export interface DossierFigures {
  contract_days: number;
  paid_days: number;
  advance_days: number;
  unpaid_days: number;
  remaining_days: number;
  unpaid_amount: number;
  advance_amount: number;
  remaining_amount: number;
}

/** The stated contract days, or the working days between the dates when none are stated. */
function contractDays(dossier: StoredRecord): number {
  const stated = numberOf(dossier.contract_days);
  return stated !== 0 ? stated : workingDaysBetween(textOf(dossier.start_date), textOf(dossier.end_date));
}

/** Days fallen due up to today. */
function dueDays(dossier: StoredRecord, contract: number, today: string): number {
  const notes = textOf(dossier.notes);
  if (hasFlag(notes, ONE_TIME_FLAG)) {
    const end = textOf(dossier.end_date);
    return end !== '' && today >= end ? contract : 0;
  }
  const departure = departDate(notes) || textOf(dossier.start_date);
  const started = departure === '' || today >= departure;
  if (contract <= 0 || !started) return 0;
  return Math.min(contract, workingDaysBetween(departure, today) + 1);
}

/** The stored record is not changed: the figures are computed from it afresh at each reading. */
export function dossierFigures(dossier: StoredRecord, today: string): DossierFigures {
  const contract = contractDays(dossier);
  const paid = numberOf(dossier.paid_days);
  const rate = numberOf(dossier.daily_rate);
  const balance = dueDays(dossier, contract, today) - paid;
  const advanceDays = Math.max(0, -balance);
  const unpaidDays = Math.max(0, balance);
  const remainingDays = hasFlag(textOf(dossier.notes), DAILY_FLAG) ? 0 : Math.max(0, contract - paid);
  return {
    contract_days: contract,
    paid_days: paid,
    advance_days: advanceDays,
    unpaid_days: unpaidDays,
    remaining_days: remainingDays,
    unpaid_amount: unpaidDays * rate,
    advance_amount: advanceDays * rate,
    remaining_amount: remainingDays * rate,
  };
}

/** The dossier as listed: its record with the figures set on a copy. */
export function withFigures(dossier: StoredRecord, today: string): StoredRecord {
  return { ...dossier, ...dossierFigures(dossier, today) };
}
