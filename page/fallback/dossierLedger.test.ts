import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { StoreClient } from './testing/storeClient';

type Row = Record<string, unknown> & { id: number };

/** Wednesday 15 May 2024, 10:00 local time. */
const NOW = new Date(2024, 4, 15, 10, 0, 0);
const TODAY = '2024-05-15';
const SALE = { name: 'RAKOTO Jean', brand: 'Honda', daily_rate: 8000, type: 'moto', start_date: '2024-05-06', end_date: '2025-08-06', contract_days: 30, notes: '' };

let store: StoreClient;

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(NOW);
  store = new StoreClient();
});
afterEach(() => vi.useRealTimers());

const movements = () => store.ok<Row[]>('GET', '/api/rental-movements');
const dossiers = () => store.ok<Row[]>('GET', '/api/rentals');
const dossier = async (id: number) => (await dossiers()).find((row) => row.id === id)!;
const create = async (fields: Record<string, unknown> = {}) => (await store.ok<{ id: number }>('POST', '/api/rentals', { ...SALE, ...fields })).id;
const pay = (id: number, amount: number, note = '', date = TODAY) => store.ok<Row>('POST', `/api/rentals/${id}/payment`, { amount, date, note });

/** Dossier records written as they stand (with their stored paid days), through a restore. */
async function storeDossiers(rentals: Record<string, unknown>[]) {
  await store.ok('POST', '/api/restore/rentals', { rentals: rentals.map((fields, k) => ({ id: k + 1, ...SALE, paid_days: 0, is_completed: 0, ...fields })) });
}

describe('dossier creation', () => {
  it('stores the dossier and its creation movement, both the first of their collections', async () => {
    expect(await store.call('POST', '/native/rentals', { ...SALE, client_id: 4, name: ' RAKOTO Jean ', notes: ' NOTE=casque ' })).toEqual({ status: 200, body: { id: 1 } });
    const created = NOW.toISOString();
    expect(await store.ok('GET', '/api/backup/rentals')).toMatchObject({
      rentals: [{ id: 1, client_id: 4, name: 'RAKOTO Jean', brand: 'Honda', daily_rate: 8000, type: 'moto', start_date: '2024-05-06', end_date: '2025-08-06', contract_days: 30, paid_days: 0, notes: 'NOTE=casque', is_completed: 0, created_at: created }],
      rental_movements: [{ id: 1, rental_id: 1, client_name: 'RAKOTO Jean', rental_type: 'moto', movement_date: '2024-05-06', type: 'creation', amount: 0, days_count: 0, remaining_days: 30, remaining_amount: 240000, note: 'Création du dossier location', created_at: created }],
      ids: { rentals: 1, rental_movements: 1 },
    });
  });

  it.each([
    ['contract days 0 and dates a week apart', { contract_days: 0, start_date: '2024-01-01', end_date: '2024-01-08' }, { contract_days: 6, start_date: '2024-01-01' }],
    ['no contract days', { contract_days: undefined, start_date: '2024-01-01', end_date: '2024-01-08' }, { contract_days: 6 }],
    ['no start date, type or end date', { start_date: undefined, type: undefined, end_date: undefined }, { start_date: TODAY, type: 'moto', end_date: '' }],
    ['client id 0', { client_id: 0 }, { client_id: null }],
    ['an empty client id', { client_id: '' }, { client_id: null }],
    ['no daily rate', { daily_rate: undefined }, { daily_rate: 0 }],
  ])('with %s', async (_case, fields, expected) => {
    await create(fields);
    expect((await store.ok<{ rentals: Row[] }>('GET', '/api/backup/rentals')).rentals[0]).toMatchObject({ client_id: null, ...expected });
  });

  it.each([
    ['a real start date', '2023-11-02', 40, 'ANCIEN_CONTRAT_CAHIER|DEPART=2023-11-02', '2023-11-02', 'vraie date de départ 2023-11-02.'],
    ['no real start date', '', 40, 'ANCIEN_CONTRAT_CAHIER', '2024-05-06', 'vraie date de départ non saisie.'],
    ['negative remaining days, held at 0', '2023-11-02', -3, 'ANCIEN_CONTRAT_CAHIER|DEPART=2023-11-02', '2023-11-02', 'vraie date de départ 2023-11-02.'],
  ])('takes over a paper-ledger contract with %s', async (_case, realStart, remaining, notes, movementDate, notePart) => {
    await create({ initial_remaining_days: remaining, old_real_start_date: realStart, notes: 'NOTE=perdue' });
    const days = Math.max(0, remaining);
    const backup = await store.ok<{ rentals: Row[]; rental_movements: Row[] }>('GET', '/api/backup/rentals');
    expect(backup.rentals[0]).toMatchObject({ contract_days: days, notes });
    expect(backup.rental_movements[0]).toMatchObject({
      movement_date: movementDate, remaining_days: days, remaining_amount: days * 8000,
      note: `Reprise ancien contrat depuis cahier : reste actuel ${days} jour(s), ${notePart} Les dates début/fin du haut restent historiques.`,
    });
  });

  it.each([null, ''])('makes an ordinary dossier when the remaining days are %j', async (initial) => {
    await create({ initial_remaining_days: initial, notes: 'NOTE=gardée' });
    expect((await store.ok<{ rentals: Row[] }>('GET', '/api/backup/rentals')).rentals[0]).toMatchObject({ contract_days: 30, notes: 'NOTE=gardée' });
  });
});

describe('dossier figures, in whole days, on Wednesday 15 May 2024', () => {
  it.each([
    ['a sale dossier paid 5 of 9 days due', { paid_days: 5 }, { contract_days: 30, paid_days: 5, unpaid_days: 4, unpaid_amount: 32000, advance_days: 0, advance_amount: 0, remaining_days: 25, remaining_amount: 200000 }],
    ['a sale dossier paid ahead', { paid_days: 12 }, { unpaid_days: 0, unpaid_amount: 0, advance_days: 3, advance_amount: 24000, remaining_days: 18 }],
    ['a departure still to come', { start_date: '2024-06-01' }, { unpaid_days: 0, advance_days: 0, remaining_days: 30, remaining_amount: 240000 }],
    ['a departure today', { start_date: TODAY }, { unpaid_days: 1, unpaid_amount: 8000 }],
    ['a takeover counted from its departure', { start_date: '2023-01-01', contract_days: 40, notes: 'ANCIEN_CONTRAT_CAHIER|DEPART=2024-05-13' }, { unpaid_days: 3, remaining_days: 40 }],
    ['no contract days: the working days between the dates', { contract_days: 0, start_date: '2024-05-13', end_date: '2024-05-20' }, { contract_days: 6, unpaid_days: 3, remaining_days: 6 }],
    ['a contract shorter than the days elapsed', { contract_days: 2 }, { unpaid_days: 2, remaining_days: 2 }],
    ['a daily dossier', { notes: 'APP_MODE=DAILY_SIMPLE', contract_days: 3650, daily_rate: 5000, start_date: '2024-05-13', paid_days: 1 }, { unpaid_days: 2, unpaid_amount: 10000, remaining_days: 0, remaining_amount: 0 }],
    ['a one-time dossier before its end date', { notes: 'APP_MODE=ONE_TIME', contract_days: 3, end_date: '2024-05-20' }, { unpaid_days: 0, remaining_days: 3, remaining_amount: 24000 }],
    ['a one-time dossier from its end date', { notes: 'APP_MODE=ONE_TIME', contract_days: 3, end_date: TODAY, paid_days: 1 }, { unpaid_days: 2, unpaid_amount: 16000, remaining_days: 2 }],
    ['no daily rate', { daily_rate: undefined, paid_days: 2 }, { unpaid_days: 7, unpaid_amount: 0, remaining_amount: 0 }],
  ])('%s', async (_case, fields, figures) => {
    await storeDossiers([fields]);
    expect(await dossier(1)).toMatchObject(figures);
  });

  it('lists open dossiers first, highest id first, and leaves the stored records as they were', async () => {
    await storeDossiers([{ contract_days: 0 }, { is_completed: 1 }, {}, { is_completed: 1 }, { is_completed: undefined }]);
    expect((await dossiers()).map((row) => row.id)).toEqual([5, 3, 1, 4, 2]);
    expect(await store.ok('GET', '/api/rentals?x=1')).toEqual(await dossiers());
    expect((await store.ok<{ rentals: Row[] }>('GET', '/api/backup/rentals')).rentals[0]).toMatchObject({ contract_days: 0 });
  });

  it('adds what each dossier was paid today when asked', async () => {
    const first = await create();
    const second = await create();
    await pay(first, 8000);
    await pay(first, 16000, '', '2024-05-14');
    await pay(first, 4000.5);
    const listed = await store.ok<Row[]>('GET', '/api/rentals?paid_today=1');
    expect(listed.map((row) => [row.id, row.paid_today])).toEqual([[second, 0], [first, 12000.5]]);
    expect(listed.map(({ paid_today: _paid, ...row }) => row)).toEqual(await dossiers());
    expect(await dossiers()).not.toHaveProperty('0.paid_today');
  });
});

describe('payments', () => {
  it('buys whole days only: 15000 at 8000 a day is one day, the rest is not carried', async () => {
    const id = await create();
    expect(await store.call('POST', `/native/rentals/${id}/payment`, { amount: 15000, date: '2024-05-14', note: ' espèces ' })).toEqual({
      status: 200,
      body: { success: true, days_count: 1, remaining_amount: 232000 },
    });
    expect((await movements())[0]).toMatchObject({
      id: 2, rental_id: id, client_name: 'RAKOTO Jean', rental_type: 'moto', movement_date: '2024-05-14', type: 'versement',
      amount: 15000, days_count: 1, remaining_days: 29, remaining_amount: 232000, note: 'espèces', created_at: NOW.toISOString(),
    });
    expect(await dossier(id)).toMatchObject({ paid_days: 1, unpaid_days: 8 });
  });

  it('closes a sale dossier paid off with a closure movement after the payment; undoing the payment takes both back', async () => {
    const id = await create({ contract_days: 3 });
    await pay(id, 8000);
    expect(await pay(id, 16000, '', '2024-05-16')).toEqual({ success: true, days_count: 2, remaining_amount: 0 });
    expect((await movements()).slice(0, 2)).toMatchObject([
      { id: 4, type: 'cloture', amount: 0, days_count: 0, remaining_days: 0, remaining_amount: 0, movement_date: '2024-05-16', note: 'Dossier clôturé automatiquement le 2024-05-16' },
      { id: 3, type: 'versement', amount: 16000, remaining_days: 0 },
    ]);
    expect(await dossier(id)).toMatchObject({ is_completed: 1, paid_days: 3 });

    expect(await store.call('POST', `/api/rentals/${id}/undo-last-change`)).toEqual({
      status: 200,
      body: { success: true, message: 'Dernier versement annulé. Le reste à payer a été recalculé automatiquement.' },
    });
    expect((await movements()).map((row) => row.type)).toEqual(['versement', 'creation']);
    expect(await dossier(id)).toMatchObject({ is_completed: 0, paid_days: 1, remaining_days: 2 });
  });

  it.each([
    ['a note naming all dues', { note: 'Paiement anticipé de tous les dus restants — clôture automatique' }, 'paiement_capitaux'],
    ['any other note', { note: 'Tous Les Dus' }, 'versement'],
  ])('records a payment with %s as %s', async (_case, body, type) => {
    const id = await create();
    await store.ok('POST', `/api/rentals/${id}/payment`, { amount: 8000, ...body });
    expect((await movements())[0]).toMatchObject({ type, movement_date: TODAY });
  });

  it('never closes a daily dossier, whose remaining figures are always 0, and does not answer as if it had closed it', async () => {
    const id = await create({ notes: 'APP_MODE=DAILY_SIMPLE', contract_days: 3650, daily_rate: 5000 });
    expect(await pay(id, 5000 * 4000)).toEqual({ success: true, days_count: 4000, remaining_amount: 0, message: 'Paiement enregistré.' });
    expect(await dossier(id)).toMatchObject({ is_completed: 0, remaining_days: 0, remaining_amount: 0 });
    expect((await movements()).map((row) => row.type)).toEqual(['versement', 'creation']);
  });

  it('writes no second closure for a dossier already completed', async () => {
    const id = await create({ contract_days: 1 });
    await pay(id, 8000);
    await pay(id, 8000);
    expect((await movements()).map((row) => row.type)).toEqual(['versement', 'cloture', 'versement', 'creation']);
  });

  it('answers 404 for a dossier that does not exist, and writes nothing', async () => {
    expect(await store.call('POST', '/api/rentals/7/payment', { amount: 8000 })).toEqual({ status: 404, body: { error: 'Location introuvable.' } });
    expect(await movements()).toEqual([]);
  });
});

describe('modification and undo', () => {
  it('saves the record as it was, applies the members sent, and undoes changes newest first', async () => {
    const id = await create();
    const before = (await store.ok<{ rentals: Row[] }>('GET', '/api/backup/rentals')).rentals[0];
    await pay(id, 16000);
    expect(await store.call('PUT', `/native/rentals/${id}`, { ...SALE, id: 50, name: 'RABE Paul', daily_rate: 10000, is_completed: 1 })).toEqual({ status: 200, body: { success: true } });
    const modified = (await store.ok<{ rentals: Row[] }>('GET', '/api/backup/rentals')).rentals[0];
    expect(modified).toMatchObject({ id, name: 'RABE Paul', daily_rate: 10000, paid_days: 2, is_completed: 1 });
    const modification = (await movements())[0];
    expect(modification).toMatchObject({ type: 'modification', client_name: 'RAKOTO Jean', movement_date: TODAY, amount: 0, days_count: 0, remaining_days: 28, remaining_amount: 224000 });
    const saved = String(modification.note);
    expect(saved.startsWith('BACKUP_JSON:{"brand":"Honda","client_id":null,"contract_days":30,"created_at":')).toBe(true);
    expect(JSON.parse(saved.slice('BACKUP_JSON:'.length))).toEqual({ ...before, paid_days: 2 });
    await pay(id, 10000);

    const undo = () => store.call('POST', `/api/rentals/${id}/undo-last-change`);
    expect((await undo()).body).toMatchObject({ message: 'Dernier versement annulé. Le reste à payer a été recalculé automatiquement.' });
    expect(await undo()).toEqual({ status: 200, body: { success: true, message: 'Dernière modification annulée. Les anciennes informations du dossier ont été rétablies.' } });
    expect((await store.ok<{ rentals: Row[] }>('GET', '/api/backup/rentals')).rentals[0]).toEqual({ ...before, paid_days: 2 });
    expect((await undo()).body).toMatchObject({ success: true });
    expect(await undo()).toEqual({ status: 404, body: { error: 'Aucune modification ou versement à annuler pour ce dossier.' } });
    expect((await movements()).map((row) => row.type)).toEqual(['creation']);
  });

  it.each([
    [true, 1], [1, 1], [2, 1], [0, 0], [false, 0], ['1', 0], [undefined, 0],
  ])('with is_completed %j leaves the completed flag %i', async (flag, expected) => {
    const id = await create();
    await store.ok('PUT', `/api/rentals/${id}`, { ...SALE, is_completed: flag });
    expect(await dossier(id)).toMatchObject({ is_completed: expected });
  });

  it.each([
    ['a damaged saved record', 'BACKUP_JSON:{"name":', 400, 'Sauvegarde de l’ancienne information introuvable.'],
    ['no saved record at all', 'BACKUP_JSON:', 400, 'Sauvegarde de l’ancienne information introuvable.'],
  ])('refuses to undo a modification with %s', async (_case, note, status, error) => {
    await store.ok('POST', '/api/restore/rentals', {
      rentals: [{ id: 1, ...SALE }],
      rental_movements: [{ id: 1, rental_id: 1, type: 'modification', note }],
    });
    expect(await store.call('POST', '/api/rentals/1/undo-last-change')).toEqual({ status, body: { error } });
  });

  it('answers 404 for a modification of a dossier that does not exist, and for undoing on a deleted dossier', async () => {
    const id = await create();
    await pay(id, 8000);
    await store.ok('DELETE', `/api/rentals/${id}`);
    expect(await store.call('PUT', `/api/rentals/${id}`, SALE)).toEqual({ status: 404, body: { error: 'Location introuvable.' } });
    expect(await store.call('POST', `/api/rentals/${id}/undo-last-change`)).toEqual({ status: 404, body: { error: 'Location introuvable.' } });
  });
});

describe('deletions', () => {
  it('removes a dossier and keeps its movements as they were; removes one movement of any type', async () => {
    const id = await create();
    await pay(id, 8000);
    const kept = await movements();
    expect(await store.call('DELETE', `/native/rentals/${id}`)).toEqual({ status: 200, body: { success: true } });
    expect(await dossiers()).toEqual([]);
    expect(await movements()).toEqual(kept);
    expect(await store.call('DELETE', '/api/rental-movements/1')).toEqual({ status: 200, body: { success: true } });
    expect((await movements()).map((row) => row.id)).toEqual([2]);
    expect(await store.call('DELETE', '/api/rental-movements/1')).toEqual({ status: 200, body: { success: true } });
  });
});
