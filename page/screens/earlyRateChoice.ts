import type { ModeKey } from '../modes/modeTable';

/** A rate chosen (a rate button, or a dossier opened for editing) while the page's first rate and tab load was on its way. */
export interface EarlyRateChoice {
  mode: ModeKey;
  tab: string;
  rate: number;
}

/**
 * The selected rate once the lists in use have changed in the sale mode: the
 * first rate of the current tab, unless a rate was chosen on this mode and tab
 * before the first load ended, so that a choice already shown is never
 * swapped for another behind the person's back.
 */
export function selectedRateAfterListChange(choice: EarlyRateChoice | null, where: { mode: ModeKey; tab: string }, firstRate: number): number {
  const kept = choice !== null && choice.mode === where.mode && choice.tab === where.tab;
  return kept ? choice.rate : firstRate;
}
