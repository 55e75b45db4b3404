import { describe, expect, it } from 'vitest';
import type { Dossier } from '../calc/records';
import { listsWithDossiersReadBack, withFreshDossiers } from './freshDossiers';

const dossier = (id: number, more: Partial<Dossier> = {}): Dossier =>
  ({ id, name: `client ${id}`, is_completed: 0, created_at: `2024-01-0${id} 10:00:00`, paid_amount: 0, ...more }) as Dossier;

// Listed as the core lists them: open dossiers, newest first, then closed ones.
const list = [dossier(3), dossier(2), dossier(1, { is_completed: 1 })];

describe('dossiers read back after a change', () => {
  it.each([
    ['a payment: the dossier is replaced where it stands', [2], [dossier(2, { paid_amount: 7000 })], [3, 2, 1], 7000],
    ['a dossier deleted: it leaves the list', [2], [], [3, 1], undefined],
    ['several at once, asked in any order', [1, 3], [dossier(3, { paid_amount: 5 }), dossier(1, { is_completed: 1 })], [3, 2, 1], 0],
  ])('%s', (_case, chosen, fresh, ids, paidOfTwo) => {
    const next = withFreshDossiers(list, chosen, fresh)!;
    expect(next.map((item) => item.id)).toEqual(ids);
    expect(next.find((item) => item.id === 2)?.paid_amount).toBe(paidOfTwo);
    expect(next.filter((item) => !chosen.includes(item.id))).toEqual(list.filter((item) => !chosen.includes(item.id)));
  });

  it.each([
    ['a dossier closed by the payment moves to the closed ones', [dossier(2, { is_completed: 1 })]],
    ['an undo reopening a closed dossier', [dossier(1, { is_completed: 0 })]],
    ['a creation time that changed', [dossier(3, { created_at: '2024-02-01 10:00:00' })]],
    ['a dossier the list does not hold yet', [dossier(9)]],
  ])('the whole list must be read again after %s', (_case, fresh) => {
    expect(withFreshDossiers(list, fresh.map((item) => item.id), fresh)).toBeNull();
  });
});

describe('the lists after a change to some dossiers', () => {
  const clients = [{ id: 5, name: 'RAKOTO' }];
  const held = { dossiers: list, clients };
  const ports = (fullReadDay: string | null, answer: Dossier[] | null) => {
    const asked: number[][] = [];
    return {
      asked,
      ports: { fullReadDay, today: '2024-01-10', readChosen: async (ids: readonly number[]) => (asked.push([...ids]), answer) },
    };
  };

  it('reads back the dossiers and keeps the clients', async () => {
    const { asked, ports: readBack } = ports('2024-01-10', [dossier(2, { paid_amount: 7000 })]);
    const next = await listsWithDossiersReadBack(() => held, [2], readBack);
    expect(asked).toEqual([[2]]);
    expect(next?.clients).toBe(clients);
    expect(next?.dossiers.map((item) => [item.id, item.paid_amount])).toEqual([[3, 0], [2, 7000], [1, 0]]);
  });

  it('puts the dossiers read back into the lists held when the answer arrives', async () => {
    let shown = held;
    const newer = { dossiers: [dossier(4), ...list], clients: [...clients, { id: 6, name: 'RASOA' }] };
    const readBack = {
      fullReadDay: '2024-01-10',
      today: '2024-01-10',
      // A whole reading answers while this one is on its way.
      readChosen: async () => ((shown = newer), [dossier(2, { paid_amount: 7000 })]),
    };
    const next = await listsWithDossiersReadBack(() => shown, [2], readBack);
    expect(next?.clients).toBe(newer.clients);
    expect(next?.dossiers.map((item) => [item.id, item.paid_amount])).toEqual([[4, 0], [3, 0], [2, 7000], [1, 0]]);
  });

  it.each([
    ['before any full reading', null, [dossier(2)], 0],
    ['on a new day, without reading', '2024-01-09', [dossier(2)], 0],
    ['when the reading fails', '2024-01-10', null, 1],
    ['when the dossier moved in the list', '2024-01-10', [dossier(2, { is_completed: 1 })], 1],
  ])('asks for the whole lists %s', async (_case, day, answer, reads) => {
    const { asked, ports: readBack } = ports(day, answer);
    expect(await listsWithDossiersReadBack(() => held, [2], readBack)).toBeNull();
    expect(asked).toHaveLength(reads);
  });
});
