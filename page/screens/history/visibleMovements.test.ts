import { describe, expect, it } from 'vitest';
import type { Movement } from '../../calc/records';
import { sortMovements, type HistorySortKey } from './sortMovements';
import { visibleMovements, type HistoryFilter } from './visibleMovements';

const movement = (id: number, fields: Partial<Movement>): Movement => ({
  id,
  rental_id: 1,
  client_name: 'Client',
  rental_type: 'moto',
  movement_date: '2024-05-01',
  type: 'versement',
  amount: 0,
  days_count: 0,
  remaining_days: 0,
  remaining_amount: 0,
  note: null,
  created_at: '2024-05-01 09:00:00',
  ...fields,
});

// In the core's listing order: newest date first, then highest id first.
const listing: Movement[] = [
  movement(9, { client_name: 'Zafy', rental_id: 4, amount: 8000, movement_date: '2024-06-03', created_at: '2024-06-03 10:00:00', remaining_days: 10, remaining_amount: 80000 }),
  movement(8, { client_name: 'élodie', rental_id: 3, rental_type: 'custom_tuk', type: 'creation', movement_date: '2024-06-01', created_at: '2024-06-03 08:00:00', remaining_days: 30, remaining_amount: 240000, note: 'Création du dossier location' }),
  movement(7, { client_name: 'Andry', rental_id: 2, rental_type: 'bicyclette', amount: 4000, movement_date: '2024-06-01', created_at: '2024-06-01 12:00:00', remaining_days: 5, note: 'Reçu 18000 espèces' }),
  movement(6, { client_name: 'Zafy', rental_id: 4, amount: 16000, movement_date: '2024-05-20', created_at: '2024-05-20 09:00:00', remaining_days: 12, remaining_amount: 96000 }),
  movement(5, { client_name: 'Élodie', rental_id: 8000, rental_type: 'daily_simple', movement_date: '2024-05-18', created_at: null }),
  movement(4, { client_name: 'Bema', rental_id: 5, rental_type: null, amount: 8000, movement_date: '2024-05-03', created_at: '2024-05-03 09:00:00' }),
  movement(3, { client_name: 'Andry', rental_id: 2, type: 'cloture', movement_date: '2024-04-28', created_at: '2024-05-02T06:00:00.000Z', remaining_days: 10 }),
];

const sale = ['moto', 'custom_tuk', 'bicyclette'];
const filter = (fields: Partial<HistoryFilter>): HistoryFilter => ({ modeIds: sale, dateFilter: '', textFilter: '', sortKey: 'date_desc', ...fields });
const ids = (movements: Movement[]) => movements.map((m) => m.id);

describe('visible movements', () => {
  it.each([
    ['every tab of the sale mode together, never a movement without tab', filter({}), [9, 8, 7, 6, 3]],
    ['the daily mode', filter({ modeIds: ['daily_simple'] }), [5]],
    ['a mode with no movement', filter({ modeIds: ['one_time_voiture'] }), []],
    ['a name, ignoring case', filter({ textFilter: 'ZAF' }), [9, 6]],
    ['an amount as plain digits, also found in dossier ids and notes', filter({ modeIds: [...sale, 'daily_simple'], textFilter: '8000' }), [9, 7, 5]],
    ['an amount written with a group dot finds nothing', filter({ textFilter: '8.000' }), []],
    ['the tab id', filter({ textFilter: 'custom_' }), [8]],
    ['the note', filter({ textFilter: 'création du' }), [8]],
    ['the parts joined by single blanks', filter({ textFilter: 'andry 4000 2 bicyclette reçu' }), [7]],
    ['an untrimmed filter keeps its blanks', filter({ textFilter: ' zafy' }), []],
    ['a missing note is empty text, not "null"', filter({ textFilter: 'null' }), []],
    ['a date matches the movement date or the creation stamp', filter({ dateFilter: '2024-06-03' }), [9, 8]],
    ['a date matches an ISO creation stamp by its prefix', filter({ dateFilter: '2024-05-02' }), [3]],
    ['a date with no movement', filter({ dateFilter: '2024-01-01' }), []],
    ['date and text filters together', filter({ dateFilter: '2024-06-01', textFilter: 'andry' }), [7]],
  ] as const)('%s', (_case, wanted, expected) => {
    expect(ids(visibleMovements(listing, wanted))).toEqual(expected);
  });

  it('sorts after filtering', () => {
    expect(ids(visibleMovements(listing, filter({ textFilter: 'a', sortKey: 'client_asc' })))).toEqual([7, 3, 8, 9, 6]);
  });
});

describe('movement sort orders', () => {
  it.each<[HistorySortKey, number[]]>([
    // French collation, case and accents ignored; one client's movements stay newest first
    ['client_asc', [7, 3, 4, 8, 5, 9, 6]],
    // equal remaining days keep the listing order
    ['remaining_days_desc', [8, 6, 9, 3, 7, 5, 4]],
    ['remaining_amount_desc', [8, 6, 9, 7, 5, 4, 3]],
    ['date_desc', [9, 8, 7, 6, 5, 4, 3]],
  ])('%s', (key, expected) => {
    expect(ids(sortMovements(listing, key))).toEqual(expected);
  });

  it('orders by date then by id whatever order the list came in', () => {
    const shuffled = [listing[4], listing[0], listing[6], listing[2], listing[1], listing[5], listing[3]];
    expect(ids(sortMovements(shuffled, 'date_desc'))).toEqual([9, 8, 7, 6, 5, 4, 3]);
  });

  it('counts absent remaining figures as 0', () => {
    const sparse = [movement(2, { remaining_days: -3, remaining_amount: -100 }), movement(1, { remaining_days: undefined, remaining_amount: null })];
    expect(ids(sortMovements(sparse, 'remaining_days_desc'))).toEqual([1, 2]);
    expect(ids(sortMovements(sparse, 'remaining_amount_desc'))).toEqual([1, 2]);
  });

  it('leaves the given list untouched', () => {
    const before = ids(listing);
    sortMovements(listing, 'client_asc');
    expect(ids(listing)).toEqual(before);
  });
});
