import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { RequestTool, type Answer } from '../screens/history/coreEquivalence/requestTool';
import { StoreClient } from './testing/storeClient';

/**
 * The arrears and the follow-ups of the browser store against the desktop core
 * (build/vora-request), fed the same requests at the same clock: every answer
 * alike but the follow-ups' stamps, which each store writes in its own form.
 */

const DAY = '2024-01-11';
let folder: string;
let core: RequestTool;
let browser: StoreClient;

async function both(method: string, path: string, body?: unknown): Promise<[Answer, Answer]> {
  return [await core.call(method, path, body), await browser.call(method, path, body)];
}

async function ok<T = unknown>(method: string, path: string, body?: unknown): Promise<T> {
  const [fromCore, fromBrowser] = await both(method, path, body);
  expect([fromCore.status, fromBrowser.status], `${method} ${path} ${JSON.stringify(fromCore.body)}`).toEqual([200, 200]);
  return fromCore.body as T;
}

async function agree(method: string, path: string, body?: unknown, without: (value: unknown) => unknown = (value) => value) {
  const [fromCore, fromBrowser] = await both(method, path, body);
  expect(without(fromBrowser), `${method} ${path}`).toEqual(without(fromCore));
  return fromCore;
}

const withoutStamps = (answer: unknown) => {
  const { status, body } = answer as Answer;
  return { status, body: Array.isArray(body) ? body.map(({ created_at: _stamp, ...rest }) => rest) : body };
};

beforeAll(async () => {
  folder = await mkdtemp(join(tmpdir(), 'vora-arrears-'));
});
afterAll(async () => {
  await core?.stop();
  if (folder) await rm(folder, { recursive: true, force: true });
});

describe('arrears and follow-ups, seen on Thursday 11 January 2024', () => {
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date(2024, 0, 11, 12, 0, 0));
  });
  afterEach(() => vi.useRealTimers());

  it('answers every route as the core does', async () => {
    core = new RequestTool(join(folder, 'arrears.db'), `${DAY} 12:00:00`);
    browser = new StoreClient();
    const client = await ok<{ id: number }>('POST', '/api/rental-clients', { rental_type: 'moto', nom: 'Rasoa', prenoms: 'Hanta', phone: '034 11 222 33' });
    const sale = { brand: 'Honda', daily_rate: 8000, type: 'moto', start_date: '2024-01-01', end_date: '2024-02-06', contract_days: 30 };
    const dossiers: Record<string, unknown>[] = [
      { ...sale, name: 'Rasoa Hanta', client_id: client.id },
      { ...sale, name: 'Élodie', daily_rate: 7000 },
      { ...sale, name: 'zoé', notes: 'APP_MODE=DAILY_SIMPLE' },
      { ...sale, name: 'Soa', type: 'voiture', daily_rate: 50000, contract_days: 3, end_date: '2024-01-05', notes: 'APP_MODE=ONE_TIME' },
      { ...sale, name: 'Rabe', start_date: '2024-01-10', initial_remaining_days: 40, old_real_start_date: '2024-01-03' },
      { ...sale, name: 'Bako', start_date: '2023-10-02', contract_days: 200, end_date: '2024-08-01' },
    ];
    const ids: number[] = [];
    for (const dossier of dossiers) ids.push((await ok<{ id: number }>('POST', '/api/rentals', dossier)).id);
    const payments: [number, number, string][] = [
      [0, 40000, '2024-01-05'], [0, 16000, '2024-01-12'], [1, 21000, '2024-01-02'], [2, 24000, '2024-01-08'],
      [4, 16000, '2024-01-10'], [5, 80000, '2023-11-20'],
    ];
    for (const [at, amount, date] of payments) await ok('POST', `/api/rentals/${ids[at]}/payment`, { amount, date });

    const followUps = `/api/rentals/${ids[0]}/follow-ups`;
    await ok('POST', followUps, { date: '2024-01-08', channel: 'appel', note: 'pas de réponse' });
    await ok('POST', followUps, { date: '2024-01-09', channel: 'visite', note: ' promet ', promise_date: '2024-01-12', promise_amount: 16000 });
    await ok('POST', `/api/rentals/${ids[5]}/follow-ups`, { date: '2023-12-01', channel: 'sms', promise_date: '2023-12-05', promise_amount: '8000' });
    for (const body of [
      { date: '2024-01-10', channel: 'courrier' }, { channel: 'appel' }, { date: '2024-01-10', channel: 'sms', promise_amount: 5000 },
      { date: '2024-01-10', channel: 'sms', promise_date: '2024-01-12' }, { date: '2024-01-10', channel: 'sms', promise_date: '2024-01-09', promise_amount: 1 },
    ]) {
      expect((await agree('POST', followUps, body)).status).toBe(400);
    }
    expect((await agree('POST', '/api/rentals/999/follow-ups', { date: DAY, channel: 'appel' })).status).toBe(404);
    expect((await agree('GET', '/api/rentals/999/follow-ups')).status).toBe(404);

    for (const query of ['', '?date=2024-01-11', '?date=2024-01-13', '?date=2024-01-08', '?date=2023-12-04', '?date=2024-06-03',
      '?date=2024-01-11&mode=sale', '?date=2024-01-11&mode=onetime', '?date=2024-01-11&mode=daily', '?date=2024-02-30', '?date=', '?mode=x']) {
      await agree('GET', `/api/arrears${query}`);
    }
    const rows = (await ok<{ rows: { name: string }[] }>('GET', '/api/arrears')).rows;
    expect(rows.map((row) => row.name)).toEqual(['Bako', 'Élodie', 'zoé', 'Rabe', 'Rasoa Hanta', 'Soa']);
    await agree('GET', followUps, undefined, withoutStamps);
    await agree('GET', `/api/rentals/${ids[5]}/follow-ups`, undefined, withoutStamps);

    const listed = await ok<{ id: number }[]>('GET', followUps);
    await agree('DELETE', `/api/follow-ups/${listed[0].id}`);
    await agree('DELETE', `/api/follow-ups/${listed[0].id}`);
    await agree('GET', followUps, undefined, withoutStamps);
    await agree('GET', '/api/arrears');
  });
});
