import { describe, expect, it } from 'vitest';
import { giveBackDeposit } from './giveBackDeposit';
import type { DepositOutcome } from './depositRequests';

const REFUSED = 'Indiquez la raison de la retenue.';

/** Steps that log what the return asks and sends, the gate and the core answering as told. */
function loggingSteps(admitted: boolean, answer: DepositOutcome) {
  const log: string[] = [];
  const logged = <T>(name: string, value: T) => async () => (log.push(name), value);
  const steps = { passGate: logged(admitted ? 'gate passed' : 'gate refused', admitted), send: logged('send', answer), show: (text: string) => void log.push(`show ${text}`) };
  return { log, steps };
}

describe('giving a deposit back', () => {
  const whole = { date: '2026-03-05', returned: '50000', kept: '0', reason: '' };
  const partial = { date: '2026-03-05', returned: '40000', kept: '10000', reason: 'Rétroviseur cassé' };
  it.each([
    ['all of it given back is sent without the gate', whole, false, { ok: true }, true, ['send']],
    ['a document (both amounts 0) is sent without the gate', { ...whole, returned: '0' }, false, { ok: true }, true, ['send']],
    ['a part kept behind a wrong password or a closed gate sends nothing', partial, false, { ok: true }, false, ['gate refused']],
    ['a part kept once the password was typed is sent', partial, true, { ok: true }, true, ['gate passed', 'send']],
    ['a return the core refuses is told, the form stays', { ...partial, reason: '' }, true, { ok: false, message: REFUSED }, false, ['gate passed', 'send', `show ${REFUSED}`]],
  ] as const)('%s', async (_case, entry, admitted, answer, given, expected) => {
    const { log, steps } = loggingSteps(admitted, answer);
    expect(await giveBackDeposit(entry, steps)).toBe(given);
    expect(log).toEqual(expected);
  });
});
