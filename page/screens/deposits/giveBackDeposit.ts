import { keptOf, type ReturnEntry } from './depositEntry';
import type { DepositOutcome } from './depositRequests';

export interface ReturnSteps {
  /** The action password gate: true once the right password was typed. */
  passGate(): Promise<boolean>;
  send(): Promise<DepositOutcome>;
  show(text: string): void;
}

/**
 * Gives a deposit back as typed. A return that keeps anything passes the
 * action password gate first; a gate refused or closed sends nothing. True
 * once the core recorded the return; its refusal is told.
 */
export async function giveBackDeposit(entry: ReturnEntry, steps: ReturnSteps): Promise<boolean> {
  if (keptOf(entry) > 0 && !(await steps.passGate())) return false;
  const outcome = await steps.send();
  if (!outcome.ok) steps.show(outcome.message);
  return outcome.ok;
}
