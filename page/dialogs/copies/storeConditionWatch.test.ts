import { describe, expect, it } from 'vitest';
import type { Outcome, StoreCondition } from './copiesPort';
import { settledStoreCondition } from './storeConditionWatch';

function roadsAnswering(answers: Outcome<StoreCondition>[]) {
  const waits: number[] = [];
  return {
    waits,
    roads: {
      read: async () => answers.shift() ?? { ok: false as const, error: 'plus de réponse' },
      wait: async (milliseconds: number) => void waits.push(milliseconds),
    },
  };
}

const checking: Outcome<StoreCondition> = { ok: true, value: { state: 'checking', damage: null } };

describe('the store condition at start', () => {
  it('asks again while the check runs and answers what it found', async () => {
    const damaged = { state: 'damaged' as const, damage: 'ce fichier n’est pas une base de données SQLite' };
    const { roads, waits } = roadsAnswering([checking, checking, { ok: true, value: damaged }]);
    expect(await settledStoreCondition(roads)).toEqual(damaged);
    expect(waits).toHaveLength(2);
  });

  it('takes a refused question (no check in the browser) as a sound store', async () => {
    const { roads, waits } = roadsAnswering([{ ok: false, error: 'Copies automatiques indisponibles' }]);
    expect(await settledStoreCondition(roads)).toEqual({ state: 'sound', damage: null });
    expect(waits).toEqual([]);
  });
});
