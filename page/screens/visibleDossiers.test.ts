import { describe, expect, it } from 'vitest';
import type { Dossier } from '../calc/records';
import { rowFigures, tableTotals } from './tableFigures';
import { modeCount, trancheCount, visibleDossiers, type TableFilter } from './visibleDossiers';

let nextId = 1;
const dossier = (fields: Partial<Dossier>): Dossier => ({
  id: nextId++,
  name: 'CLIENT',
  brand: 'HONDA',
  type: 'moto',
  daily_rate: 8000,
  start_date: '2024-05-01',
  end_date: '2025-08-01',
  is_completed: 0,
  ...fields,
});

const sale: TableFilter = { mode: 'sale', currentTab: 'moto', selectedRate: 8000, allRates: false, searchText: '' };

const list = [
  dossier({ name: 'Élodie', daily_rate: 8000 }),
  dossier({ name: 'zafy', daily_rate: 8000 }),
  dossier({ name: 'ANDRY', daily_rate: 8000, start_date: '2024-04-20', end_date: '2024-05-30' }),
  dossier({ name: 'Bema', daily_rate: 9000 }), // rate not in the list
  dossier({ name: 'Closed', daily_rate: 8000, is_completed: 1 }),
  dossier({ name: 'Velo', type: 'bicyclette', daily_rate: 4000 }),
  dossier({ name: 'Koto', daily_rate: 7000, brand: 'Yamaha', start_date: '2023-01-02', end_date: '2024-04-02' }),
  dossier({ name: 'Tuk', type: 'custom_tuk', daily_rate: 12000 }),
];
const names = (dossiers: Dossier[]) => dossiers.map((d) => d.name);

describe('visible dossiers', () => {
  it.each([
    ['the selected rate only, by French name order', sale, ['ANDRY', 'Élodie', 'zafy']],
    ['every rate in the all-rates view, rate first', { ...sale, allRates: true }, ['Koto', 'ANDRY', 'Élodie', 'zafy', 'Bema']],
    ['a rate outside the list only in the all-rates view', { ...sale, selectedRate: 9000 }, ['Bema']],
    ['the bicycle tab', { ...sale, currentTab: 'bicyclette', selectedRate: 4000 }, ['Velo']],
    ['a search on a month of start or end', { ...sale, allRates: true, searchText: ' 2024-05 ' }, ['ANDRY', 'Élodie', 'zafy', 'Bema']],
    ['a search on a brand, any case', { ...sale, allRates: true, searchText: 'YAMAHA' }, ['Koto']],
    ['a search on a rate as digits', { ...sale, allRates: true, searchText: '9000' }, ['Bema']],
    ['no match for a grouped rate', { ...sale, allRates: true, searchText: '8.000' }, []],
    ['other modes ignore the selected rate', { ...sale, mode: 'onetime', currentTab: 'custom_tuk', selectedRate: 1 }, ['Tuk']],
  ] as const)('%s', (_case, filter, expected) => {
    expect(names(visibleDossiers(list, filter as TableFilter))).toEqual(expected);
  });

  it('never shows a completed dossier', () => {
    expect(names(visibleDossiers(list, { ...sale, allRates: true, searchText: 'closed' }))).toEqual([]);
  });

  it('orders names of one rate as text: digits are not compared by value', () => {
    const numbered = [dossier({ name: 'Client 2' }), dossier({ name: 'client 10' }), dossier({ name: 'Client 1' })];
    expect(names(visibleDossiers(numbered, sale))).toEqual(['Client 1', 'client 10', 'Client 2']);
  });

  it('keeps the listing order of equal entries', () => {
    const twins = [dossier({ name: 'Rivo', brand: 'A' }), dossier({ name: 'RIVO', brand: 'B' }), dossier({ name: 'rivo', brand: 'C' })];
    expect(visibleDossiers(twins, sale).map((d) => d.brand)).toEqual(['A', 'B', 'C']);
  });

  it('counts the tranche and the mode regardless of search and all-rates view', () => {
    expect(trancheCount(list, sale)).toBe(3);
    expect(trancheCount(list, { ...sale, selectedRate: 7000 })).toBe(1);
    expect(modeCount(list, ['moto', 'custom_tuk', 'bicyclette'])).toBe(7);
    expect(modeCount(list, ['daily_simple'])).toBe(0);
  });
});

describe('table rows and totals', () => {
  const today = '2024-05-15';
  const late = dossier({ id: 101, unpaid_amount: 40000, remaining_days: 20, remaining_amount: 160000, paid_today: 8000 });
  const ahead = dossier({ id: 102, advance_amount: 12000, remaining_days: 3, remaining_amount: 20000 });
  const oneTimeBefore = dossier({ id: 103, end_date: '2024-05-20', unpaid_amount: 0, remaining_days: 5, remaining_amount: 50000 });
  const oneTimeOnEnd = dossier({ id: 104, end_date: today, unpaid_amount: 50000, remaining_days: 5, remaining_amount: 50000 });

  it.each([
    [late, 'sale', 'status-red', '5 j', '40.000 Ar', 8000],
    [ahead, 'sale', 'status-default', '+1,5 j', '+12.000 Ar', 0],
    [oneTimeBefore, 'onetime', 'status-default', '0 j', 'À la fin', 0],
    [oneTimeOnEnd, 'onetime', 'status-red', '7 j', '50.000 Ar', 0],
    [oneTimeBefore, 'sale', 'status-default', '0 j', '0 Ar', 0],
  ] as const)('dossier %#', (d, mode, status, days, amount, paid) => {
    const row = rowFigures(d, mode, today);
    expect(row.status).toBe(status);
    expect(row.dueLabels).toEqual({ days, amount });
    expect(row.paidToday).toBe(paid);
  });

  it('sums over the rows, absent values counting as 0', () => {
    const rows = [late, ahead, dossier({ id: 105, unpaid_amount: null, remaining_amount: undefined })].map((d) =>
      rowFigures(d, 'sale', today),
    );
    expect(tableTotals(rows)).toEqual({
      retardDays: 5,
      unpaidAmount: 40000,
      paidToday: 8000,
      remainingDays: 23,
      remainingAmount: 180000,
      montantRetard: 40000,
    });
    expect(tableTotals([])).toEqual({ retardDays: 0, unpaidAmount: 0, paidToday: 0, remainingDays: 0, remainingAmount: 0, montantRetard: 0 });
  });
});
