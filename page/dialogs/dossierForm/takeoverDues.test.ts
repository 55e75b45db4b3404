import { describe, expect, it } from 'vitest';
import { startEntry, type DossierEntry } from './dossierEntry';
import { takeoverDuesAtStart, takeoverDuesQuestion, type TakeoverContext } from './takeoverDues';

const entry: DossierEntry = { ...startEntry(new Date(2026, 3, 6, 9)), client_id: '2', name: 'RAKOTO Jean', brand: 'Honda' };
const sale: TakeoverContext = { mode: 'sale', selectedRate: 12000, editedId: null };
const TODAY = '2026-04-06'; // a Monday

describe('dues of a takeover on the day it is recorded', () => {
  it.each([
    // Two weeks back: Monday 2026-03-23 to Saturday 2026-04-04 make 12 working days, with today 13.
    ['a start two weeks back', { initial_remaining_days: '200', old_real_start_date: '2026-03-23' }, sale, { days: 13, amount: 156000 }],
    ['a start yesterday, a Sunday: only today falls due', { initial_remaining_days: '200', old_real_start_date: '2026-04-05' }, sale, { days: 1, amount: 12000 }],
    ['a start long past makes every remaining day due', { initial_remaining_days: '200', old_real_start_date: '2024-01-01' }, sale, { days: 200, amount: 2400000 }],
    ['a start today asks nothing', { initial_remaining_days: '200', old_real_start_date: TODAY }, sale, null],
    ['a start to come asks nothing', { initial_remaining_days: '200', old_real_start_date: '2026-05-01' }, sale, null],
    ['no remaining day asks nothing', { initial_remaining_days: '0', old_real_start_date: '2024-01-01' }, sale, null],
    ['an ordinary sale dossier asks nothing', { initial_remaining_days: ' ', old_real_start_date: '2024-01-01' }, sale, null],
    ['another mode asks nothing', { initial_remaining_days: '200', old_real_start_date: '2024-01-01' }, { ...sale, mode: 'onetime' }, null],
    ['a modification asks nothing', { initial_remaining_days: '200', old_real_start_date: '2024-01-01' }, { ...sale, editedId: 7 }, null],
  ] as const)('%s', (_case, fields, context, dues) => {
    expect(takeoverDuesAtStart({ ...entry, ...fields }, context, TODAY)).toEqual(dues);
  });

  it('is told with the days and the amount', () => {
    expect(takeoverDuesQuestion({ days: 200, amount: 2400000 })).toBe('Avec cette date, 200 jours sont déjà dus (2.400.000 Ar). Continuer ?');
  });
});
