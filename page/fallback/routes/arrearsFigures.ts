import { workingDaysBetween } from '../../calc/dates';
import { formatDay, isSunday, parseDay } from '../../calc/calendarDay';
import { DAILY_FLAG, hasFlag, ONE_TIME_FLAG } from '../../calc/notes';
import { numberOf, textOf, type StoredRecord } from '../recordValues';
import { PAYMENT_TYPES } from '../../calc/records';

/**
 * The arrears of a dossier as of a day T, as the core counts them: what fell
 * due before T (T itself is not counted) and is not paid by the payments dated
 * on or before T.
 */

const DEPARTURE = 'DEPART=';

export type ArrearsMode = 'sale' | 'daily' | 'onetime';

export function modeOf(notes: string): ArrearsMode {
  if (hasFlag(notes, ONE_TIME_FLAG)) return 'onetime';
  if (hasFlag(notes, DAILY_FLAG)) return 'daily';
  return 'sale';
}

/** The value of the first "|"-segment beginning with "DEPART=" (may be empty), else the start date. */
export function departureOf(dossier: StoredRecord): string {
  const segment = textOf(dossier.notes).split('|').find((piece) => piece.startsWith(DEPARTURE));
  return segment === undefined ? textOf(dossier.start_date) : segment.slice(DEPARTURE.length);
}

/** A payment movement of the dossier dated (by its first ten characters) from `first` through `last`. */
export function isPaymentBetween(movement: StoredRecord, dossierId: number, first: string, last: string): boolean {
  if (!PAYMENT_TYPES.has(textOf(movement.type)) || Number(movement.rental_id) !== dossierId) return false;
  const date = textOf(movement.movement_date);
  return date >= first && date.slice(0, 10) <= last;
}

/** The dossier's payments dated from `first` through `last`, added in id order as the core adds them. */
export function paidBetween(movements: readonly StoredRecord[], dossierId: number, first: string, last: string): number {
  return movements
    .filter((movement) => isPaymentBetween(movement, dossierId, first, last))
    .sort((a, b) => numberOf(a.id) - numberOf(b.id))
    .reduce((sum, movement) => sum + numberOf(movement.amount), 0);
}

/** The day that is working day number k from `first` (day 1), Sundays left out; '' when k < 1. */
export function workingDayNumber(first: string, k: number): string {
  const start = parseDay(first);
  if (start === null || k < 1) return '';
  let day = start + Math.floor((k - 1) / 6) * 7;
  let left = ((k - 1) % 6) + 1;
  for (;; day += 1) {
    if (!isSunday(day) && --left === 0) return formatDay(day);
  }
}

export interface ArrearsFigures {
  amount_late: number;
  days_late: number;
  paid_until: string;
  remaining_amount: number;
}

function daysDueBefore(dossier: StoredRecord, departure: string, day: string): number {
  const contract = numberOf(dossier.contract_days);
  if (hasFlag(textOf(dossier.notes), ONE_TIME_FLAG)) {
    const end = textOf(dossier.end_date);
    return end !== '' && day > end ? contract : 0;
  }
  if (contract <= 0 || parseDay(departure) === null) return 0;
  return Math.min(contract, workingDaysBetween(departure, day));
}

export function arrearsFigures(dossier: StoredRecord, paid: number, day: string): ArrearsFigures {
  const departure = departureOf(dossier);
  const rate = numberOf(dossier.daily_rate);
  const contract = numberOf(dossier.contract_days);
  const due = daysDueBefore(dossier, departure, day) * rate;
  const amountLate = due - paid > 0 ? due - paid : 0;
  let daysLate = 0;
  let paidUntil = '';
  if (rate > 0) {
    if (amountLate > 0) daysLate = Math.ceil(amountLate / rate);
    let covered = Math.floor(paid / rate);
    if (contract > 0) covered = Math.min(covered, contract);
    paidUntil = workingDayNumber(departure, Math.min(covered, 3_000_000));
  }
  const balance = contract * rate - paid;
  const daily = hasFlag(textOf(dossier.notes), DAILY_FLAG);
  return { amount_late: amountLate, days_late: daysLate, paid_until: paidUntil, remaining_amount: daily || balance <= 0 ? 0 : balance };
}

export function bucketOf(daysLate: number): string {
  if (daysLate <= 7) return '1-7';
  if (daysLate <= 30) return '8-30';
  if (daysLate <= 60) return '31-60';
  return '61+';
}
