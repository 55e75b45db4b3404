import { describe, expect, it } from 'vitest';
import type { Client } from '../../calc/records';
import { entryFromDossier, startEntry, type DossierEntry } from './dossierEntry';
import { buildNotes, MISSING_CLIENT, MISSING_REAL_START, saveRequest, type SaveContext } from './dossierSave';

const NOW = new Date(2024, 4, 15, 10, 0, 0);
const entry: DossierEntry = { ...startEntry(NOW), client_id: '2', name: 'RAKOTO Jean', brand: 'Honda' };

describe('notes built from the entry', () => {
  it.each([
    ['sale, nothing', 'sale', {}, ''],
    ['sale, a note', 'sale', { notes: '  client fidèle ' }, 'NOTE=client fidèle'],
    ['sale, a note of blanks', 'sale', { notes: '   ' }, ''],
    ['sale, a takeover', 'sale', { initial_remaining_days: '40', old_real_start_date: '2023-11-02', notes: 'reprise' }, 'ANCIEN_CONTRAT_CAHIER|DEPART=2023-11-02|NOTE=reprise'],
    ['sale, remaining days of blanks are no takeover', 'sale', { initial_remaining_days: '  ', old_real_start_date: '2023-11-02' }, ''],
    ['one-time', 'onetime', { notes: 'x' }, 'APP_MODE=ONE_TIME|NOTE=x'],
    ['one-time ignores a takeover', 'onetime', { initial_remaining_days: '40', old_real_start_date: '2023-11-02' }, 'APP_MODE=ONE_TIME'],
    ['daily, no option', 'daily', {}, 'APP_MODE=DAILY_SIMPLE'],
    ['daily, owner', 'daily', { repair_option: 'owner', owner_min: '100', owner_max: '500', notes: 'abc' }, 'APP_MODE=DAILY_SIMPLE|PANNE=A_LA_CHARGE_DU_PROPRIETAIRE;MIN=100;MAX=500|NOTE=abc'],
    ['daily, owner, all amounts', 'daily', { repair_option: 'owner', owner_min: '100', owner_all: true }, 'APP_MODE=DAILY_SIMPLE|PANNE=A_LA_CHARGE_DU_PROPRIETAIRE;MIN=TOUS;MAX=TOUS'],
    ['daily, client, amounts left empty', 'daily', { repair_option: 'client' }, 'APP_MODE=DAILY_SIMPLE|PANNE=A_LA_CHARGE_DU_CLIENT;MIN=;MAX='],
    ['daily, client, all amounts', 'daily', { repair_option: 'client', client_max: '9', client_all: true }, 'APP_MODE=DAILY_SIMPLE|PANNE=A_LA_CHARGE_DU_CLIENT;MIN=TOUS;MAX=TOUS'],
    ['daily, reimburse', 'daily', { repair_option: 'reimburse', daily_rate: '5000', reimbursement_total: '30000', reimbursement_daily: '1000' }, 'APP_MODE=DAILY_SIMPLE|PANNE=A_REMBOURSER_AUX_VERSEMENTS;TOTAL=30000;JOUR=1000;TARIF_LOCATION=5000'],
    ['daily, reimburse, empty amounts', 'daily', { repair_option: 'reimburse', daily_rate: '' }, 'APP_MODE=DAILY_SIMPLE|PANNE=A_REMBOURSER_AUX_VERSEMENTS;TOTAL=0;JOUR=0;TARIF_LOCATION=0'],
  ] as const)('%s', (_case, mode, fields, notes) => {
    expect(buildNotes({ ...entry, ...fields }, mode)).toBe(notes);
  });

  it('a daily dossier edited and saved unchanged keeps its note segment as text', () => {
    const opened = entryFromDossier({ id: 1, notes: 'APP_MODE=DAILY_SIMPLE|NOTE=abc', end_date: '' }, 'daily', NOW);
    expect(buildNotes(opened, 'daily')).toBe('APP_MODE=DAILY_SIMPLE|NOTE=NOTE=abc');
  });
});

describe('the save request', () => {
  const clients: Client[] = [{ id: 2, nom: 'RAKOTO', prenoms: 'Jean  Paul' }];
  const context: SaveContext = { mode: 'sale', currentTab: 'moto', selectedRate: 10000, clients, editedId: null };

  it('creates a sale dossier at the selected rate, for the current tab, with the client’s full name', () => {
    const request = saveRequest({ ...entry, type: 'bicyclette', daily_rate: '3', start_date: '2024-05-13', end_date: '2024-05-20', contract_days: '6' }, context);
    expect(request).toEqual({
      method: 'POST',
      path: '/native/rentals',
      body: expect.objectContaining({
        client_id: 2, name: 'RAKOTO Jean Paul', brand: 'Honda', daily_rate: 10000, type: 'moto',
        start_date: '2024-05-13', end_date: '2024-05-20', contract_days: 6,
        initial_remaining_days: null, old_real_start_date: null, notes: '', repair_option: '', owner_all: false,
      }),
    });
  });

  it('edits with PUT on the dossier’s path', () => {
    expect(saveRequest(entry, { ...context, editedId: 42 })).toMatchObject({ method: 'PUT', path: '/native/rentals/42' });
  });

  it.each([
    ['sale, typed days', 'sale', { contract_days: '12' }, { contract_days: 12, end_date: entry.end_date }],
    ['sale, no days: working days of the dates', 'sale', { contract_days: '', start_date: '2024-01-01', end_date: '2024-01-08' }, { contract_days: 6 }],
    ['sale, a takeover', 'sale', { initial_remaining_days: '40', old_real_start_date: '2023-11-02' }, { contract_days: 40, initial_remaining_days: 40, old_real_start_date: '2023-11-02' }],
    ['sale, a takeover of 0 days', 'sale', { initial_remaining_days: '0', old_real_start_date: '2023-11-02' }, { contract_days: 0, initial_remaining_days: 0 }],
    ['daily: 36500 days and no end date, whatever the entry', 'daily', { contract_days: '3', end_date: '2024-06-01', daily_rate: '5000' }, { contract_days: 36500, end_date: '', daily_rate: 5000 }],
    ['daily, reimburse: the repayment is added to the rate', 'daily', { daily_rate: '5000', repair_option: 'reimburse', reimbursement_daily: '1000', reimbursement_total: '30000' }, { daily_rate: 6000 }],
    ['daily, no rate typed: the selected rate', 'daily', { daily_rate: '' }, { daily_rate: 10000 }],
    ['one-time, typed days', 'onetime', { contract_days: '5', daily_rate: '50000' }, { contract_days: 5, daily_rate: 50000 }],
    ['one-time, no days: inclusive days of the dates', 'onetime', { contract_days: '', start_date: '2024-01-01', end_date: '2024-01-10' }, { contract_days: 10 }],
    ['one-time, no days and no dates: 1', 'onetime', { contract_days: '', end_date: '' }, { contract_days: 1 }],
    ['one-time ignores a takeover', 'onetime', { initial_remaining_days: '40', old_real_start_date: '' }, { initial_remaining_days: null, old_real_start_date: null }],
  ] as const)('%s', (_case, mode, fields, expected) => {
    const request = saveRequest({ ...entry, ...fields }, { ...context, mode });
    expect('body' in request && request.body).toMatchObject(expected);
  });

  it.each([
    ['no client chosen and no name', { client_id: '', name: '' }, MISSING_CLIENT],
    ['a chosen client that is no longer listed and no name', { client_id: '77', name: '' }, MISSING_CLIENT],
    ['a takeover without its real start date', { initial_remaining_days: '5', old_real_start_date: '' }, MISSING_REAL_START],
  ])('stops on %s', (_case, fields, message) => {
    expect(saveRequest({ ...entry, ...fields }, context)).toEqual({ refused: message });
  });

  it('keeps the entry’s name when its client is not listed', () => {
    const request = saveRequest({ ...entry, client_id: '77', name: 'ANCIEN Client' }, context);
    expect(request).toMatchObject({ body: { client_id: 77, name: 'ANCIEN Client' } });
  });
});

describe('the vehicle of the register', () => {
  const context = { mode: 'sale' as const, currentTab: 'moto', selectedRate: 8000, clients: [], editedId: null };

  it('is sent as its id, or as none when no vehicle is chosen', () => {
    const sent = (vehicle_id: string) => {
      const request = saveRequest({ ...entry, vehicle_id }, context);
      return 'body' in request ? request.body.vehicle_id : 'refused';
    };
    expect([sent('3'), sent('')]).toEqual([3, null]);
  });

  it('is kept by an edit of the dossier that holds it', () => {
    const edited = entryFromDossier({ id: 5, name: 'RAKOTO Jean', brand: 'Honda', daily_rate: 8000, type: 'moto', vehicle_id: 3 }, 'sale', NOW);
    expect(edited.vehicle_id).toBe('3');
    const request = saveRequest(edited, { ...context, editedId: 5 });
    expect('body' in request && request.body.vehicle_id).toBe(3);
    expect(entryFromDossier({ id: 6, name: 'RABE' }, 'sale', NOW).vehicle_id).toBe('');
  });
});
