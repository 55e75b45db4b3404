import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { RequestTool } from '../screens/history/coreEquivalence/requestTool';
import { StoreClient } from './testing/storeClient';

/**
 * The spreadsheet import of the browser store against the desktop core
 * (build/vora-request) at the same clock: the same answer for every sheet, and
 * the same clients and dossiers written.
 */

type Row = Record<string, unknown>;

const DAY = '2024-03-01';
const CLIENT_MEMBERS = ['nom', 'prenoms', 'cin', 'phone', 'address', 'rental_type'];
const DOSSIER_MEMBERS = ['client_id', 'name', 'brand', 'daily_rate', 'type', 'start_date', 'end_date', 'contract_days', 'notes', 'remaining_days', 'remaining_amount', 'unpaid_days'];
const MOVEMENT_MEMBERS = ['rental_id', 'client_name', 'rental_type', 'movement_date', 'type', 'remaining_days', 'remaining_amount', 'note'];

const pick = (row: Row, members: string[]) => Object.fromEntries(members.map((name) => [name, row[name]]));
const byId = (a: Row, b: Row) => Number(a.id) - Number(b.id);

const SHEET: Row[] = [
  { line: 2, nom: 'Rakoto', prenoms: 'Jean', cin: '101 201 301 401', phone: '034 00 000 01', type: 'Moto', brand: 'Haojue', daily_rate: '8 000 Ar', start_date: '02/11/23', end_date: '45322', remaining_days: '40', due_from: '05/02/2024' },
  { line: 3, nom: 'RAKOTO', prenoms: 'jean', phone: '0340000001', mode: 'Journalière', daily_rate: '5.000', start_date: '2024-02-10' },
  { line: 4, nom: 'Rabe', prenoms: 'Marie', cin: '202202202202', mode: 'ponctuelle', type: 'TUCTUC', daily_rate: 50000, start_date: '2024-02-26', end_date: '2024-02-28' },
  { line: 5, nom: 'Randria', prenoms: 'Paul', type: 'Tuk-tuk', daily_rate: '7000', start_date: '2024-01-08', end_date: '2024-01-15' },
  { line: 6, nom: 'Rasoa', prenoms: 'Lala', address: 'Lot II A 12' },
  { line: 7, nom: '', prenoms: '' },
  { line: 8, nom: 'Ravelo', prenoms: 'Hery', cin: '101201301401', remaining_days: '12', daily_rate: '8000', start_date: '2024-01-02' },
];

const FAULTY: Row[] = [
  ...SHEET,
  { line: 9, nom: '', prenoms: 'X', daily_rate: 'huit mille', start_date: '31/02/2024', type: 'camion', contract_days: 'trente' },
  { line: 10, nom: 'Y', prenoms: 'Z', mode: 'ponctuelle', remaining_days: '3', daily_rate: '1', start_date: '2024-01-01', end_date: '2023-12-01' },
];

let folder: string;
const tools: RequestTool[] = [];

beforeAll(async () => {
  folder = await mkdtemp(join(tmpdir(), 'vora-sheet-import-'));
});
afterAll(async () => {
  await Promise.all(tools.map((tool) => tool.stop()));
  if (folder) await rm(folder, { recursive: true, force: true });
});
beforeEach(() => {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(new Date(2024, 2, 1, 12, 0, 0));
});
afterEach(() => vi.useRealTimers());

async function twins(name: string) {
  const core = new RequestTool(join(folder, `${name}.db`), `${DAY} 12:00:00`);
  tools.push(core);
  const browser = new StoreClient();
  const custom = { key: 'rental_custom_tabs', value: '[{"id":"tuk_tuk","label":"TUK TUK","baseType":"moto","rates":[]}]' };
  await core.ok('POST', '/api/settings', custom);
  await browser.ok('POST', '/api/settings', custom);
  for (const store of [core, browser]) {
    await store.ok('POST', '/api/rental-clients', { nom: 'Ravelo', prenoms: 'Hery', cin: '101201301401', phone: '' });
  }
  return { core, browser };
}

describe('the spreadsheet import, browser store against the core', () => {
  it('answers a faulty sheet alike and writes nothing in either', async () => {
    const { core, browser } = await twins('faulty');
    for (const dryRun of [true, false]) {
      const body = { dry_run: dryRun, rows: FAULTY };
      const coreAnswer = await core.call('POST', '/api/import', body);
      expect(coreAnswer.status).toBe(200);
      expect((coreAnswer.body as { errors: unknown[] }).errors.length).toBe(7);
      expect(await browser.call('POST', '/api/import', body)).toEqual(coreAnswer);
    }
    expect(await browser.ok<Row[]>('GET', '/api/rentals')).toEqual([]);
    expect(await core.ok<Row[]>('GET', '/api/rentals')).toEqual([]);
    expect((await browser.ok<Row[]>('GET', '/api/rental-clients')).length).toBe(1);
  });

  it('writes the same clients, dossiers and movements for a sound sheet', async () => {
    const { core, browser } = await twins('sound');
    const coreAnswer = await core.ok('POST', '/api/import', { dry_run: false, rows: SHEET });
    expect(coreAnswer).toEqual({ clients_created: 4, clients_matched: 1, dossiers_created: 5, errors: [] });
    expect(await browser.ok('POST', '/api/import', { dry_run: false, rows: SHEET })).toEqual(coreAnswer);
    const [coreClients, browserClients] = [await core.ok<Row[]>('GET', '/api/rental-clients'), await browser.ok<Row[]>('GET', '/api/rental-clients')];
    expect(browserClients.sort(byId).map((row) => pick(row, CLIENT_MEMBERS))).toEqual(coreClients.sort(byId).map((row) => pick(row, CLIENT_MEMBERS)));
    const [coreDossiers, browserDossiers] = [await core.ok<Row[]>('GET', '/api/rentals'), await browser.ok<Row[]>('GET', '/api/rentals')];
    expect(coreDossiers.length).toBe(5);
    expect(browserDossiers.sort(byId).map((row) => pick(row, DOSSIER_MEMBERS))).toEqual(coreDossiers.sort(byId).map((row) => pick(row, DOSSIER_MEMBERS)));
    const [coreMovements, browserMovements] = [await core.ok<Row[]>('GET', '/api/rental-movements'), await browser.ok<Row[]>('GET', '/api/rental-movements')];
    expect(browserMovements.sort(byId).map((row) => pick(row, MOVEMENT_MEMBERS))).toEqual(coreMovements.sort(byId).map((row) => pick(row, MOVEMENT_MEMBERS)));
  });

  it('reads every form of date, amount and days as the core reads it', async () => {
    const { core, browser } = await twins('forms');
    const dates = ['31/01/2024', '31/01/24', '2024-01-31', '45322', '1/2/2024', '31-01-2024', '31.01.2024', ' 29/02/2024 ', '2024-1-5'];
    const amounts = ['8000', '8 000', '8.000', '8.000 Ar', '8 000 Ar', '8\u00a0000\u00a0Ar', '1\u202f250\u202f000', '8,000', '0', '12 345 678'];
    const days = ['40', '40 jours', '40 j', '0', '7'];
    const sound = dates.map((start, index) => ({
      line: index + 2, nom: `N${index}`, prenoms: 'P', start_date: start, daily_rate: amounts[index % amounts.length], contract_days: days[index % days.length],
    }));
    const answer = await core.ok('POST', '/api/import', { dry_run: false, rows: sound });
    expect(answer).toMatchObject({ dossiers_created: dates.length, errors: [] });
    expect(await browser.ok('POST', '/api/import', { dry_run: false, rows: sound })).toEqual(answer);
    const read = (rows: Row[]) => rows.sort(byId).map((row) => pick(row, ['start_date', 'daily_rate', 'contract_days']));
    expect(read(await browser.ok<Row[]>('GET', '/api/rentals'))).toEqual(read(await core.ok<Row[]>('GET', '/api/rentals')));

    const unreadable = ['31/02/2024', '29/02/2023', '2024', '13/13/2024', 'hier', '31/01', '8.5', '-8000', '80.00', 'Ar', '8.000.00', '40,5', '-3'];
    const refused = unreadable.map((text, index) => ({ line: index + 2, nom: 'N', prenoms: 'P', start_date: text, end_date: text, daily_rate: text, contract_days: text }));
    const coreRefusal = await core.ok<{ errors: unknown[] }>('POST', '/api/import', { dry_run: true, rows: refused });
    expect(coreRefusal.errors.length).toBeGreaterThan(unreadable.length * 3);
    expect(await browser.ok('POST', '/api/import', { dry_run: true, rows: refused })).toEqual(coreRefusal);
  });
});

