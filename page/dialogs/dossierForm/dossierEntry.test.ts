import { describe, expect, it } from 'vitest';
import type { Dossier } from '../../calc/records';
import {
  aimEntryAtScreen,
  changeEntry,
  dailyTotal,
  entryForModeChange,
  entryFromDossier,
  newDossierEntry,
  startEntry,
  typeOneTimeDays,
  typeSaleDays,
  type DossierEntry,
} from './dossierEntry';

// Wednesday 15 May 2024, 10:00 local time.
const NOW = new Date(2024, 4, 15, 10, 0, 0);

describe('defaults of the entry', () => {
  it('starts with the sale defaults of the page', () => {
    expect(startEntry(NOW)).toMatchObject({ daily_rate: '8000', type: 'moto', start_date: '2024-05-15', end_date: '2025-08-15', contract_days: '0', owner_all: false, client_all: false });
  });

  it.each([
    ['sale', 'moto', { daily_rate: '10000', type: 'moto', end_date: '2025-08-15', contract_days: '392' }],
    ['daily', 'daily_simple', { daily_rate: '5000', type: 'daily_simple', end_date: '', contract_days: '36500' }],
    ['onetime', 'one_time_tuctuc', { daily_rate: '50000', type: 'one_time_tuctuc', end_date: '2024-05-15', contract_days: '1' }],
  ] as const)('a new dossier in the %s mode', (mode, tab, expected) => {
    const entry = newDossierEntry(mode, tab, 10000, NOW);
    expect(entry).toMatchObject({ ...expected, start_date: '2024-05-15', client_id: '', name: '', notes: '', repair_option: '' });
  });
});

describe('the days follow the dates', () => {
  const sale = { ...startEntry(NOW), start_date: '2024-01-01', end_date: '2024-01-01', contract_days: '0' };

  it.each([
    // start, typed days, end reached, days kept
    ['2024-01-01', '26', '2024-01-31', '26'],
    ['2024-01-07', '5', '2024-01-12', '4'],
    ['2024-01-01', '', '2024-01-01', ''],
  ])('sale: from %s typing %s days ends on %s with %s days', (start, typed, end, days) => {
    const at = changeEntry(sale, { start_date: start }, 'sale');
    const next = changeEntry(at, typeSaleDays(at, typed, NOW), 'sale');
    expect([next.end_date, next.contract_days]).toEqual([end, days]);
  });

  it('sale: typing days that leave the end date where it was keeps the typed text', () => {
    const next = changeEntry(sale, typeSaleDays(sale, '0', NOW), 'sale');
    expect(next).toMatchObject({ end_date: '2024-01-01', contract_days: '0' });
  });

  it('one-time: typing 5 days then choosing an end date', () => {
    const start = changeEntry({ ...sale, type: 'one_time_voiture' }, { start_date: '2024-01-01' }, 'onetime');
    const typed = changeEntry(start, typeOneTimeDays(start, '5', NOW), 'onetime');
    expect([typed.end_date, typed.contract_days]).toEqual(['2024-01-05', '5']);
    const chosen = changeEntry(typed, { end_date: '2024-01-10' }, 'onetime');
    expect(chosen.contract_days).toBe('10');
    const emptied = changeEntry(chosen, typeOneTimeDays(chosen, '', NOW), 'onetime');
    expect([emptied.end_date, emptied.contract_days]).toEqual(['2024-01-01', '1']);
    expect(changeEntry(chosen, { end_date: '' }, 'onetime').contract_days).toBe('0');
  });

  it('daily: dates never touch the days', () => {
    const daily = { ...sale, contract_days: '36500' };
    expect(changeEntry(daily, { start_date: '2024-02-01' }, 'daily').contract_days).toBe('36500');
  });

  it('other fields leave the days alone', () => {
    const typed = { ...sale, contract_days: '12' };
    expect(changeEntry(typed, { brand: 'Honda' }, 'sale').contract_days).toBe('12');
  });
});

describe('the entry aimed at the screen', () => {
  const filled: DossierEntry = { ...startEntry(NOW), client_id: '4', name: 'RAKOTO Jean', daily_rate: '', start_date: '2024-05-01', end_date: '2024-05-10', contract_days: '3' };

  it.each([
    ['sale', 'bicyclette', 4000, { type: 'bicyclette', daily_rate: '4000', end_date: '2024-05-10', contract_days: '3' }],
    ['daily', 'daily_simple', 8000, { type: 'daily_simple', daily_rate: '5000', end_date: '', contract_days: '36500' }],
    ['onetime', 'one_time_moto', 8000, { type: 'one_time_moto', daily_rate: '50000', end_date: '2024-05-10', contract_days: '10' }],
  ] as const)('%s mode', (mode, tab, rate, expected) => {
    expect(aimEntryAtScreen(filled, mode, tab, rate)).toMatchObject({ ...expected, client_id: '', name: '' });
  });

  it('keeps a typed rate in the daily and one-time modes', () => {
    const typed = { ...filled, daily_rate: '7000' };
    expect(aimEntryAtScreen(typed, 'daily', 'daily_simple', 8000).daily_rate).toBe('7000');
    expect(aimEntryAtScreen(typed, 'onetime', 'one_time_moto', 8000).daily_rate).toBe('7000');
  });

  it('one-time days are 1 when the dates are not valid', () => {
    expect(aimEntryAtScreen({ ...filled, end_date: '' }, 'onetime', 'one_time_moto', 0).contract_days).toBe('1');
  });

  it('entering a mode also lets the days follow the dates', () => {
    expect(entryForModeChange(filled, 'sale', 'moto', 8000).contract_days).toBe('8');
    expect(entryForModeChange({ ...filled, end_date: '' }, 'onetime', 'one_time_moto', 0).contract_days).toBe('0');
  });
});

describe('a dossier opened for an edit', () => {
  const stored: Dossier = {
    id: 3,
    client_id: 9,
    name: 'RAKOTO Jean',
    brand: 'Honda',
    daily_rate: 8000,
    type: 'moto',
    start_date: '2024-05-01',
    end_date: '2024-06-01',
    contract_days: 27,
    notes: '',
    remaining_days: 20,
  };

  it('copies the stored fields as texts', () => {
    expect(entryFromDossier(stored, 'sale', NOW)).toMatchObject({
      client_id: '9', name: 'RAKOTO Jean', brand: 'Honda', daily_rate: '8000', type: 'moto',
      start_date: '2024-05-01', end_date: '2024-06-01', contract_days: '27',
      initial_remaining_days: '', old_real_start_date: '2024-05-15', notes: '', repair_option: '',
    });
  });

  it.each([
    ['no client, no rate, no days', { client_id: null, daily_rate: 0, contract_days: undefined }, { client_id: '', daily_rate: '', contract_days: '0' }],
    ['no end date', { end_date: '' }, { end_date: '2025-08-15' }],
    ['a daily dossier without end date', { end_date: '', notes: 'APP_MODE=DAILY_SIMPLE|NOTE=abc' }, { end_date: '', notes: 'NOTE=abc' }],
    ['a one-time dossier', { notes: 'APP_MODE=ONE_TIME' }, { notes: '' }],
    ['both mode flags and free text', { notes: 'APP_MODE=ONE_TIME|x|APP_MODE=DAILY_SIMPLE' }, { notes: 'x|' }],
    ['a reimbursed breakdown', { notes: 'APP_MODE=DAILY_SIMPLE|PANNE=A_REMBOURSER_AUX_VERSEMENTS;TOTAL=1' }, { repair_option: 'reimburse' }],
    ['a breakdown at the client', { notes: 'PANNE=A_LA_CHARGE_DU_CLIENT;MIN=1;MAX=2' }, { repair_option: 'client', owner_min: '', client_min: '' }],
    ['a breakdown at the owner', { notes: 'PANNE=A_LA_CHARGE_DU_PROPRIETAIRE;MIN=TOUS' }, { repair_option: 'owner', owner_all: false }],
    ['a DEPART date in the free text', { notes: 'NOTE=parti DEPART=2024-03-04' }, { old_real_start_date: '2024-03-04', initial_remaining_days: '' }],
  ] as const)('%s', (_case, fields, expected) => {
    expect(entryFromDossier({ ...stored, ...fields }, 'sale', NOW)).toMatchObject(expected);
  });

  it('a ledger takeover keeps its stored contract days and its departure, and shows no takeover flag as a note', () => {
    const takeover = { ...stored, contract_days: 40, remaining_days: 12, notes: 'ANCIEN_CONTRAT_CAHIER|DEPART=2023-11-02' };
    expect(entryFromDossier(takeover, 'sale', NOW)).toMatchObject({ initial_remaining_days: '40', old_real_start_date: '2023-11-02', notes: '' });
    const withNote = { ...takeover, notes: 'ANCIEN_CONTRAT_CAHIER|DEPART=2023-11-02|NOTE=reprise' };
    expect(entryFromDossier(withNote, 'sale', NOW).notes).toBe('NOTE=reprise');
  });

  it('the takeover fields stay empty outside the sale mode', () => {
    const takeover = { ...stored, notes: 'ANCIEN_CONTRAT_CAHIER|DEPART=2023-11-02' };
    expect(entryFromDossier(takeover, 'onetime', NOW)).toMatchObject({ initial_remaining_days: '', notes: 'ANCIEN_CONTRAT_CAHIER|DEPART=2023-11-02' });
  });
});

describe('daily total', () => {
  const entry = startEntry(NOW);
  it.each([
    ['the typed rate', { daily_rate: '5000' }, 'daily', 5000],
    ['the selected rate when no rate is typed', { daily_rate: '' }, 'daily', 8000],
    ['plus the daily repayment', { daily_rate: '5000', repair_option: 'reimburse', reimbursement_daily: '1000' }, 'daily', 6000],
    ['an empty repayment counts as 0', { daily_rate: '5000', repair_option: 'reimburse', reimbursement_daily: '' }, 'daily', 5000],
    ['no repayment for another option', { daily_rate: '5000', repair_option: 'owner', reimbursement_daily: '1000' }, 'daily', 5000],
    ['no repayment outside the daily mode', { daily_rate: '5000', repair_option: 'reimburse', reimbursement_daily: '1000' }, 'onetime', 5000],
  ] as const)('%s', (_case, fields, mode, total) => {
    expect(dailyTotal({ ...entry, ...fields }, mode, 8000)).toBe(total);
  });
});
