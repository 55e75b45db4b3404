import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { FALLBACK_STORAGE_KEY } from './storeDocument';
import { StoreClient } from './testing/storeClient';

type Row = Record<string, unknown> & { id: number };
interface Document {
  settings: Record<string, string>;
  rental_clients: Row[];
  rentals: Row[];
  rental_movements: Row[];
  ids: Record<string, number>;
}

const NOW = new Date(2024, 4, 15, 10, 0, 0);
const SALE = { name: 'RAKOTO Jean', brand: 'Honda', daily_rate: 8000, type: 'moto', start_date: '2024-05-06', end_date: '2025-08-06', contract_days: 30 };

let store: StoreClient;

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(NOW);
  store = new StoreClient();
});
afterEach(() => vi.useRealTimers());

const backup = () => store.ok<Document>('GET', '/api/backup/rentals');

/** One client, one dossier with a payment, and an agency setting. */
async function seed() {
  await store.ok('POST', '/api/settings', { key: 'agency_nom', value: 'VORA' });
  await store.ok('POST', '/api/rental-clients', { nom: 'RAKOTO', prenoms: 'Jean' });
  const { id } = await store.ok<{ id: number }>('POST', '/api/rentals', { ...SALE, client_id: 1 });
  await store.ok('POST', `/api/rentals/${id}/payment`, { amount: 8000, date: '2024-05-15', note: '' });
}

describe('the stored document', () => {
  it('is one JSON text under its key, written by every change and read afresh by every request', async () => {
    expect(store.storedText).toBeNull();
    await seed();
    const stored = JSON.parse(store.storedText!) as Document;
    expect(Object.keys(stored)).toEqual(['settings', 'rental_clients', 'rentals', 'rental_movements', 'cash_closes', 'rental_deposits', 'rental_follow_ups', 'vehicles', 'vehicle_papers', 'vehicle_services', 'ids']);
    expect(stored).toEqual(await backup());
    expect(stored.ids).toEqual({ rental_clients: 1, rentals: 1, rental_movements: 2 });

    // A change made elsewhere in the same storage is seen by the next request.
    stored.rentals[0].name = 'Changé ailleurs';
    store.storedText = JSON.stringify(stored);
    expect((await store.ok<Row[]>('GET', '/api/rentals'))[0].name).toBe('Changé ailleurs');
  });

  it.each([
    ['text that is not JSON', '{"settings": {"rental_bike_rates": "1"'],
    ['a JSON value that is not an object', '[1, 2]'],
    ['JSON null', 'null'],
  ])('falls back to the default document on %s; the next write replaces it', async (_case, text) => {
    store.storedText = text;
    expect(await store.ok('GET', '/api/settings/rental_bike_rates')).toEqual({ value: '4000' });
    expect(await store.ok('GET', '/api/rentals')).toEqual([]);
    expect(store.storedText).toBe(text);
    await store.ok('POST', '/api/rental-clients', { nom: 'A', prenoms: 'B' });
    expect(JSON.parse(store.storedText!)).toMatchObject({ rental_clients: [{ id: 1, nom: 'A' }], settings: { rental_bike_rates: '4000' } });
  });

  it('reads members of the wrong kind as their defaults and keeps the stored settings over the default ones', async () => {
    store.storedText = JSON.stringify({ settings: { rental_bike_rates: '5000', agency_nom: 7 }, rentals: 'abîmé', rental_clients: [null, { id: 3, nom: 'X' }], ids: [] });
    expect(await store.ok('GET', '/api/settings/rental_bike_rates')).toEqual({ value: '5000' });
    expect(await store.ok('GET', '/api/settings/rental_moto_rates')).toEqual({ value: '7000,8000,10000,12000,13000,32000' });
    expect(await store.ok('GET', '/api/settings/agency_nom')).toEqual({ value: null });
    expect(await store.ok('GET', '/api/rentals')).toEqual([]);
    expect(await store.ok('GET', '/api/rental-clients')).toEqual([{ id: 3, nom: 'X' }]);
    expect((await store.ok<Row>('POST', '/api/rental-clients', { nom: 'A', prenoms: 'B' })).id).toBe(4);
  });
});

describe('a storage that refuses the write', () => {
  const CHANGES: [string, string, unknown][] = [
    ['POST', '/api/settings', { key: 'agency_nom', value: 'X' }],
    ['POST', '/api/rental-clients', { nom: 'RABE', prenoms: 'Paul' }],
    ['PUT', '/api/rental-clients/1', { nom: 'RAKOTO', prenoms: 'Jean' }],
    ['DELETE', '/api/rental-clients/2', undefined],
    ['POST', '/api/rentals', SALE],
    ['PUT', '/api/rentals/1', SALE],
    ['POST', '/api/rentals/1/payment', { amount: 8000, date: '2024-05-15', note: '' }],
    ['POST', '/api/rentals/1/undo-last-change', undefined],
    ['DELETE', '/api/rentals/1', undefined],
    ['DELETE', '/api/rental-movements/1', undefined],
    ['POST', '/api/reset/all', { confirm: 'ENTDUXLHS IWLN' }],
    ['POST', '/api/restore/rentals', {}],
  ];

  it.each(CHANGES)('answers %s %s with 500 and a French message, and keeps the stored text', async (method, path, body) => {
    await seed();
    await store.ok('POST', '/api/rental-clients', { nom: 'SANS', prenoms: 'Dossier' });
    await store.ok('POST', '/api/rentals/1/payment', { amount: 8000, date: '2024-05-15', note: '' });
    const before = store.storedText!;
    store.storage.quota = 0;
    const answer = await store.call<{ error: string }>(method, path, body);
    expect(answer.status).toBe(500);
    expect(answer.body.error).toMatch(/^Stockage du navigateur plein : les données n’ont pas été enregistrées \(.*exceeded the quota\.\)\.$/);
    expect(store.storedText).toBe(before);
    expect(await backup()).toEqual(JSON.parse(before));
  });

  it('refuses only the change that does not fit: a client with a large attachment, when smaller changes still fit', async () => {
    await seed();
    store.storage.quota = store.storedText!.length + 400;
    const large = { nom: 'RABE', prenoms: 'Paul', pieces_json: JSON.stringify([`data:image/png;base64,${'A'.repeat(4000)}`]) };
    expect((await store.call('POST', '/api/rental-clients', large)).status).toBe(500);
    expect((await store.ok<Row>('POST', '/api/rental-clients', { ...large, pieces_json: '[]' })).id).toBe(2);
    expect((await store.ok<Row[]>('GET', '/api/rental-clients')).map((client) => [client.id, client.pieces_json])).toEqual([[2, '[]'], [1, '[]']]);
  });

  it('still answers every read', async () => {
    await seed();
    store.storage.quota = 0;
    expect((await store.call('GET', '/api/rentals')).status).toBe(200);
    expect((await store.call('GET', '/api/rental-movements?rental_id=1')).status).toBe(200);
    expect(await store.call('GET', '/api/settings/agency_nom')).toEqual({ status: 200, body: { value: 'VORA' } });
  });
});

describe('backup, restore and reset', () => {
  it('restores its own backup, sent as a document or as the text of one', async () => {
    await seed();
    const saved = await backup();
    for (const body of [saved, JSON.stringify(saved, null, 2)]) {
      await store.ok('POST', '/api/reset/all', { confirm: 'ENTDUXLHS IWLN' });
      await store.ok('POST', '/api/settings', { key: 'agency_nom', value: 'Autre' });
      expect(await store.call('POST', '/native/restore/rentals', body)).toEqual({ status: 200, body: { success: true } });
      expect(await backup()).toEqual(saved);
    }
  });

  it('brings every id counter up to the highest id restored, whatever counters the document brings', async () => {
    await store.ok('POST', '/api/restore/rentals', {
      rental_clients: [{ id: 7, nom: 'A' }, { id: 3, nom: 'B' }],
      rentals: [{ id: 12, ...SALE }],
      rental_movements: [{ id: 40, rental_id: 12, type: 'creation' }],
      ids: { rental_clients: 2, rentals: 30 },
    });
    expect((await backup()).ids).toEqual({ rental_clients: 7, rentals: 30, rental_movements: 40 });
    expect((await store.ok<Row>('POST', '/api/rental-clients', { nom: 'C', prenoms: 'D' })).id).toBe(8);
    expect(await store.ok('POST', '/api/rentals', SALE)).toEqual({ id: 31 });
    expect((await store.ok<Row[]>('GET', '/api/rental-movements')).map((row) => row.id)).toEqual([41, 40]);
  });

  it('issues no restored id again when a stored document lost its counters', async () => {
    store.storedText = JSON.stringify({ rentals: [{ id: 5, ...SALE }], rental_movements: [{ id: 9, rental_id: 5 }] });
    expect(await store.ok('POST', '/api/rentals', SALE)).toEqual({ id: 6 });
    expect((await store.ok<Row[]>('GET', '/api/rental-movements'))[0].id).toBe(10);
  });

  it('keeps the default settings for a desktop backup, whose settings are a list, and takes its records as they are', async () => {
    await store.ok('POST', '/api/settings', { key: 'rental_bike_rates', value: '9000' });
    const pins = (await backup()).settings;
    await store.ok('POST', '/api/restore/rentals', {
      module: 'rentals', version: 1,
      settings: [{ key: 'rental_bike_rates', value: '5000' }],
      rental_clients: [{ id: 2, nom: 'RAKOTO', prenoms: 'Jean' }],
      rentals: [{ id: 4, ...SALE, daily_rate: '8000' }],
      rental_movements: [],
    });
    const restored = await backup();
    expect(restored.settings.rental_bike_rates).toBe('4000');
    expect(Object.keys(restored.settings).sort()).toEqual(Object.keys(pins).sort());
    expect(restored.rentals).toEqual([{ id: 4, ...SALE, daily_rate: '8000' }]);
    expect(restored).not.toHaveProperty('module');
  });

  it('refuses a restore of text that is not JSON with 500 and keeps the store', async () => {
    await seed();
    const before = store.storedText;
    const answer = await store.call<{ error: string }>('POST', '/api/restore/rentals', '{"rentals": [ pas du json');
    expect(answer.status).toBe(500);
    expect(answer.body.error).toMatch(/^Document de restauration illisible : ./);
    expect(store.storedText).toBe(before);
  });

  it('resets the collections and the counters, keeping every setting', async () => {
    await seed();
    const settings = (await backup()).settings;
    for (const confirm of ['entduxlhs iwln', ' ENTDUXLHS IWLN', undefined]) {
      expect(await store.call('POST', '/api/reset/all', { confirm })).toEqual({ status: 400, body: { error: 'Confirmation invalide.' } });
    }
    expect((await backup()).rentals).toHaveLength(1);
    expect(await store.call('POST', '/native/reset/all', { confirm: 'ENTDUXLHS IWLN' })).toEqual({ status: 200, body: { success: true } });
    expect(await backup()).toEqual({ settings, rental_clients: [], rentals: [], rental_movements: [], cash_closes: [], rental_deposits: [], rental_follow_ups: [], vehicles: [], vehicle_papers: [], vehicle_services: [], ids: {} });
    expect(await store.ok('POST', '/api/rentals', SALE)).toEqual({ id: 1 });
  });
});

describe('routing', () => {
  it.each([
    ['PATCH', '/native/rentals', 'PATCH /api/rentals'],
    ['GET', '/api/rentals/', 'GET /api/rentals/'],
    ['GET', '/api/settings', 'GET /api/settings'],
    ['DELETE', '/api/rental-clients', 'DELETE /api/rental-clients'],
    ['POST', '/api/rentals/5', 'POST /api/rentals/5'],
    ['GET', '/api/clients?x=1', 'GET /api/clients'],
    ['POST', '/api/backup/rentals', 'POST /api/backup/rentals'],
  ])('answers %s %s with the unknown-route error', async (method, path, named) => {
    expect(await store.call(method, path)).toEqual({ status: 404, body: { error: `Route native inconnue en mode test navigateur: ${named}` } });
  });

  it('reads the method in any case, GET when absent, and ignores an unknown query string', async () => {
    await seed();
    const listed = await store.ok('GET', '/api/rentals');
    expect(await store.ok('get', '/native/rentals?x=1')).toEqual(listed);
    expect(await store.ok(undefined as unknown as string, '/api/rentals')).toEqual(listed);
  });

  it('handles requests sent together one after the other, so that none loses another’s change', async () => {
    const sent = [
      store.call('POST', '/api/settings', { key: 'rental_edit_password', value: '1234' }),
      store.call('POST', '/api/rental-clients', { nom: 'A', prenoms: 'B' }),
      store.call('POST', '/api/rentals', SALE),
      store.call('POST', '/api/settings', { key: 'agency_nom', value: 'VORA' }),
    ];
    expect((await Promise.all(sent)).map((answer) => answer.status)).toEqual([200, 200, 200, 200]);
    const stored = JSON.parse(store.storage.getItem(FALLBACK_STORAGE_KEY)!) as Document;
    expect(stored.settings.agency_nom).toBe('VORA');
    expect(stored.settings.rental_edit_password).toMatch(/^pbkdf2_sha256\$/);
    expect([stored.rental_clients.length, stored.rentals.length, stored.rental_movements.length]).toEqual([1, 1, 1]);
  });
});
