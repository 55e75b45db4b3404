import { workingDaysBetween } from '../../calc/dates';
import { formatAmount } from '../../calc/format';
import type { ModeKey } from '../../modes/modeTable';
import type { DossierEntry } from './dossierEntry';
import { isTakeover } from './dossierSave';

/** Said under the real start date of a takeover: the rest of the paper contract falls due from that day on. */
export const TAKEOVER_START_HINT = 'date à partir de laquelle le reste est dû';

export interface TakeoverDues {
  days: number;
  amount: number;
}

export interface TakeoverContext {
  mode: ModeKey;
  selectedRate: number;
  /** The dossier being edited, or null for a new one. */
  editedId: number | null;
}

/**
 * What a new takeover owes on the day it is recorded when its real start date
 * lies before today, counted as the dossier figures count it: every working
 * day from that date to today excluded, plus today, at most the remaining
 * days, at the selected rate. Null when that start is today or later, for an
 * ordinary dossier and for a modification (whose payments already count).
 */
export function takeoverDuesAtStart(entry: DossierEntry, context: TakeoverContext, today: string): TakeoverDues | null {
  if (context.editedId !== null || !isTakeover(entry, context.mode)) return null;
  const start = entry.old_real_start_date;
  const remaining = Math.trunc(Number(entry.initial_remaining_days));
  if (start === '' || !(start < today) || !(remaining > 0)) return null;
  const days = Math.min(workingDaysBetween(start, today) + 1, remaining);
  return { days, amount: days * context.selectedRate };
}

/** The question asked before such a takeover is saved. */
export function takeoverDuesQuestion({ days, amount }: TakeoverDues): string {
  return `Avec cette date, ${days} jours sont déjà dus (${formatAmount(amount)}). Continuer ?`;
}
