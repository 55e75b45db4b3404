import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { StoreClient } from './testing/storeClient';

type Client = Record<string, unknown> & { id: number };

const NOW = new Date(2024, 4, 15, 10, 0, 0);
let store: StoreClient;

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(NOW);
  store = new StoreClient();
});
afterEach(() => vi.useRealTimers());

describe('settings', () => {
  it.each([
    ['rental_moto_rates', '7000,8000,10000,12000,13000,32000'],
    ['rental_bike_rates', '4000'],
    ['rental_custom_tabs', '[]'],
    ['agency_nom', null],
  ])('on an empty storage %s reads %j', async (key, value) => {
    expect(await store.call('GET', `/native/settings/${key}`)).toEqual({ status: 200, body: { value } });
  });

  it.each([
    ['a text value', { key: 'agency_nom', value: 'VORA' }, 'agency_nom', 'VORA'],
    ['a number value, as text', { key: 'rental_bike_rates', value: 4000 }, 'rental_bike_rates', '4000'],
    ['a null value, as empty text', { key: 'agency_email', value: null }, 'agency_email', ''],
    ['a missing value, as empty text', { key: 'agency_stat' }, 'agency_stat', ''],
    ['a key with a blank and an accent, read percent-decoded', { key: 'clé libre', value: 'x' }, 'cl%C3%A9%20libre', 'x'],
  ])('writes %s', async (_case, body, pathKey, value) => {
    expect(await store.call('POST', '/api/settings', body)).toEqual({ status: 200, body: { success: true } });
    expect(await store.ok('GET', `/api/settings/${pathKey}`)).toEqual({ value });
  });

  it('keeps the settings already written when another is written, and the second write of a key wins', async () => {
    await store.ok('POST', '/api/settings', { key: 'rental_moto_rates', value: '9000' });
    await store.ok('POST', '/api/settings', { key: 'agency_nom', value: 'A' });
    await store.ok('POST', '/api/settings', { key: 'agency_nom', value: 'B' });
    expect(await store.ok('GET', '/api/settings/rental_moto_rates')).toEqual({ value: '9000' });
    expect(await store.ok('GET', '/api/settings/agency_nom')).toEqual({ value: 'B' });
  });

  it('reads keys named like members every object has as keys never written', async () => {
    for (const key of ['constructor', '__proto__', 'toString']) {
      expect(await store.ok('GET', `/api/settings/${key}`)).toEqual({ value: null });
    }
    await store.ok('POST', '/api/settings', { key: '__proto__', value: 'texte' });
    expect(await store.ok('GET', '/api/settings/__proto__')).toEqual({ value: 'texte' });
    expect(await store.ok('GET', '/api/settings/rental_bike_rates')).toEqual({ value: '4000' });
  });
});

describe('clients', () => {
  const RAKOTO = { nom: ' RAKOTO ', prenoms: 'Jean ', cin: ' 101234567890', phone: '034 00', rental_type: 'tuk_tuk', pieces_json: '["data:image/png;base64,AA=="]' };

  it('creates a client with trimmed fields, empty texts for the fields not sent, and the store’s id and stamp', async () => {
    expect(await store.call('POST', '/native/rental-clients', RAKOTO)).toEqual({
      status: 200,
      body: {
        id: 1, rental_type: 'tuk_tuk', nom: 'RAKOTO', prenoms: 'Jean', birth_date: '', birth_place: '', cin: '101234567890', cin_date: '',
        cin_place: '', duplicata_date: '', duplicata_place: '', address: '', phone: '034 00', pieces_json: '["data:image/png;base64,AA=="]',
        created_at: NOW.toISOString(),
      },
    });
    expect((await store.ok<Client>('POST', '/api/rental-clients', { nom: 'RABE', prenoms: 'Paul' })).id).toBe(2);
  });

  it.each([
    ['no rental type', { nom: 'A', prenoms: 'B' }, { rental_type: 'moto', pieces_json: '[]' }],
    ['an empty rental type and attachments', { nom: 'A', prenoms: 'B', rental_type: '', pieces_json: '' }, { rental_type: 'moto', pieces_json: '[]' }],
  ])('creates a client with %s under the defaults', async (_case, body, expected) => {
    expect(await store.ok('POST', '/api/rental-clients', body)).toMatchObject(expected);
  });

  it.each([
    ['no surname', { prenoms: 'Jean' }],
    ['a blank surname', { nom: '   ', prenoms: 'Jean' }],
    ['null given names', { nom: 'RAKOTO', prenoms: null }],
    ['no body', undefined],
  ])('refuses a client with %s and keeps nothing', async (_case, body) => {
    expect(await store.call('POST', '/api/rental-clients', body)).toEqual({ status: 400, body: { error: 'Nom et prénoms obligatoires.' } });
    expect(await store.ok('GET', '/api/rental-clients')).toEqual([]);
  });

  it('lists the clients highest id first', async () => {
    for (const nom of ['A', 'B', 'C']) await store.ok('POST', '/api/rental-clients', { nom, prenoms: 'x' });
    expect((await store.ok<Client[]>('GET', '/api/rental-clients')).map((client) => [client.id, client.nom])).toEqual([[3, 'C'], [2, 'B'], [1, 'A']]);
  });

  it('updates a client with the members sent, as sent, keeping its id and its attachments when none are sent', async () => {
    const created = await store.ok<Client>('POST', '/api/rental-clients', RAKOTO);
    const updated = await store.ok<Client>('PUT', `/api/rental-clients/${created.id}`, { id: 99, nom: ' RAKOTO Jr ', address: 'Lot II', pieces_json: '' });
    expect(updated).toEqual({ ...created, nom: ' RAKOTO Jr ', address: 'Lot II' });
    expect(await store.ok('GET', '/api/rental-clients')).toEqual([updated]);
    await store.ok('PUT', '/api/rental-clients/1', { pieces_json: '["autre"]' });
    expect(await store.ok('GET', '/api/rental-clients')).toMatchObject([{ id: 1, pieces_json: '["autre"]' }]);
  });

  it.each(['/api/rental-clients/2', '/api/rental-clients/abc'])('answers 404 for an update of %s, which names no client', async (path) => {
    await store.ok('POST', '/api/rental-clients', RAKOTO);
    expect(await store.call('PUT', path, { nom: 'X' })).toEqual({ status: 404, body: { error: 'Client introuvable.' } });
  });

  it.each([
    ['an open dossier', [0], 409],
    ['a dossier with no completed flag', [undefined], 409],
    ['only closed dossiers', [1, 1], 200],
    ['no dossier', [], 200],
  ])('deleting a client with %s answers %i', async (_case, flags, status) => {
    const { id } = await store.ok<Client>('POST', '/api/rental-clients', RAKOTO);
    const rentals = flags.map((is_completed, k) => ({ id: k + 1, client_id: id, name: 'RAKOTO Jean', is_completed }));
    await store.ok('POST', '/api/restore/rentals', { ...(await store.ok<object>('GET', '/api/backup/rentals')), rentals });
    const answer = await store.call('DELETE', `/api/rental-clients/${id}`);
    const clients = await store.ok<Client[]>('GET', '/api/rental-clients');
    if (status === 409) {
      expect(answer).toEqual({ status: 409, body: { error: 'Impossible de supprimer : ce client possède encore un dossier location actif.' } });
      expect(clients).toHaveLength(1);
    } else {
      expect(answer).toEqual({ status: 200, body: { success: true } });
      expect(clients).toEqual([]);
      expect((await store.ok<{ client_id: number }[]>('GET', '/api/rentals')).map((dossier) => dossier.client_id)).toEqual(flags.map(() => id));
    }
  });
});
