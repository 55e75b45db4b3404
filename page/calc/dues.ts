import { formatAmount } from './format';
import { numberOr0, PAYMENT_TYPES, type Dossier, type Movement } from './records';

export interface DossierDues {
  unpaidDays: number;
  advanceAmount: number;
  retardDays: number;
  montantRetard: number;
  jourRetardLabel: string;
  montantAPayerLabel: string;
}

export type RowStatus = 'status-done' | 'status-red' | 'status-default';

function positiveOr0(value: unknown): number {
  return Math.max(0, numberOr0(value));
}

/** "1,5" — one decimal with a comma, dropped when it is 0. */
function oneDecimal(value: number): string {
  return String(Math.round(value * 10) / 10).replace('.', ',');
}

/** Turns the native dossier figures into the figures and labels of the dossier table. */
export function duesDisplay(dossier: Dossier): DossierDues {
  const unpaid = positiveOr0(dossier.unpaid_amount);
  const advance = positiveOr0(dossier.advance_amount);
  const rate = numberOr0(dossier.daily_rate);
  const unpaidDays = rate > 0 && unpaid > 0 ? Math.ceil(unpaid / rate) : 0;
  const advanceDays = rate > 0 ? advance / rate : 0;
  const ahead = advance > 0;
  return {
    unpaidDays,
    advanceAmount: advance,
    retardDays: ahead ? 0 : unpaidDays,
    montantRetard: unpaid,
    jourRetardLabel: ahead ? `+${oneDecimal(advanceDays)} j` : `${unpaidDays} j`,
    montantAPayerLabel: ahead ? `+${formatAmount(advance)}` : formatAmount(unpaid),
  };
}

export function rowStatus(delayDays: number, completed: unknown): RowStatus {
  if (completed) return 'status-done';
  if (delayDays >= 4) return 'status-red';
  return 'status-default';
}

/** Sum of the dossier's payments dated today. */
export function paidToday(dossierId: unknown, movements: Movement[], today: string): number {
  const id = Number(dossierId);
  return movements
    .filter((m) => Number(m.rental_id) === id && PAYMENT_TYPES.has(m.type ?? '') && m.movement_date === today)
    .reduce((sum, m) => sum + numberOr0(m.amount), 0);
}

/** A one-time contract is due from its end date on (or at once when it has none). */
export function oneTimeDue(dossier: Dossier, today: string): boolean {
  const end = dossier.end_date ?? '';
  return end === '' || today >= end;
}
