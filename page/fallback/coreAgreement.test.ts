import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { RequestTool, type Answer } from '../screens/history/coreEquivalence/requestTool';
import { StoreClient } from './testing/storeClient';

/**
 * The browser store against the desktop core (build/vora-request), fed the same
 * requests at the same clock, on what both must answer alike: the dossier figures
 * whenever payments buy whole days, and the movement views of the history.
 */

type Row = Record<string, unknown> & { id: number };

/** The same requests to the core and to a browser store. */
class Twins {
  readonly browser = new StoreClient();
  private constructor(readonly core: RequestTool) {}

  static async start(folder: string, name: string, now: string): Promise<Twins> {
    return new Twins(new RequestTool(join(folder, `${name}.db`), now));
  }

  async both(method: string, path: string, body?: unknown): Promise<[Answer, Answer]> {
    return [await this.core.call(method, path, body), await this.browser.call(method, path, body)];
  }

  /** Sends to both; both must accept. Answers the core's body. */
  async ok<T = unknown>(method: string, path: string, body?: unknown): Promise<T> {
    const [core, browser] = await this.both(method, path, body);
    expect([core.status, browser.status], `${method} ${path}`).toEqual([200, 200]);
    return core.body as T;
  }
}

const FIGURES = ['id', 'name', 'is_completed', 'contract_days', 'paid_days', 'advance_days', 'advance_amount', 'unpaid_days', 'unpaid_amount', 'remaining_days', 'remaining_amount'];

function pick(row: unknown, members: readonly string[]): Record<string, unknown> {
  return Object.fromEntries(members.map((member) => [member, (row as Row)[member]]));
}

/** A movement as both stores write it: stamps differ in form, and so do the records saved by modifications. */
function comparable(movement: unknown): Record<string, unknown> {
  const { created_at: _stamp, ...rest } = movement as Row;
  return rest.type === 'modification' ? { ...rest, note: 'BACKUP_JSON' } : rest;
}

let folder: string;
const started: Twins[] = [];

beforeAll(async () => {
  folder = await mkdtemp(join(tmpdir(), 'vora-browser-store-'));
});
afterAll(async () => {
  await Promise.all(started.map((twins) => twins.core.stop()));
  if (folder) await rm(folder, { recursive: true, force: true });
});

/** The browser store's clock, at noon of the day the core is started at. */
function useClockOf(day: string) {
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ['Date'] });
    const [year, month, date] = day.split('-').map(Number);
    vi.setSystemTime(new Date(year, month - 1, date, 12, 0, 0));
  });
  afterEach(() => vi.useRealTimers());
}

/** Both stores at the same local clock (see useClockOf). */
async function twinsAt(name: string, day: string): Promise<Twins> {
  const twins = await Twins.start(folder, name, `${day} 12:00:00`);
  started.push(twins);
  return twins;
}

describe('dossier figures, on Wednesday 10 January 2024', () => {
  useClockOf('2024-01-10');
  const SALE = { brand: 'Honda', daily_rate: 8000, type: 'moto', start_date: '2024-01-01', end_date: '2024-03-01', contract_days: 30, notes: '' };
  const CASES: { name: string; fields: Record<string, unknown>; payments: [number, string][]; change?: Record<string, unknown> }[] = [
    { name: 'the worked example: 30 days from Monday 1st, 40000 paid', fields: {}, payments: [[40000, '2024-01-01']] },
    { name: 'paid ahead', fields: { start_date: '2024-01-08' }, payments: [[80000, '2024-01-08']] },
    { name: 'a departure to come', fields: { start_date: '2024-02-01' }, payments: [] },
    { name: 'a departure today', fields: { start_date: '2024-01-10' }, payments: [] },
    { name: 'a takeover counted from its real departure', fields: { initial_remaining_days: 40, old_real_start_date: '2024-01-08' }, payments: [[8000, '2024-01-09']] },
    { name: 'contract days from the dates', fields: { contract_days: 0, start_date: '2024-01-08', end_date: '2024-01-15' }, payments: [[16000, '2024-01-10']] },
    { name: 'a daily dossier', fields: { type: 'daily_simple', daily_rate: 5000, contract_days: 3650, end_date: '', start_date: '2024-01-08', notes: 'APP_MODE=DAILY_SIMPLE' }, payments: [[5000, '2024-01-08']] },
    { name: 'a one-time dossier before its end', fields: { type: 'one_time_voiture', daily_rate: 30000, contract_days: 3, start_date: '2024-01-09', end_date: '2024-01-11', notes: 'APP_MODE=ONE_TIME' }, payments: [] },
    { name: 'a one-time dossier on its end date', fields: { type: 'one_time_moto', daily_rate: 20000, contract_days: 2, start_date: '2024-01-09', end_date: '2024-01-10', notes: 'APP_MODE=ONE_TIME' }, payments: [[20000, '2024-01-10']] },
    { name: 'a dossier paid off', fields: { contract_days: 3, start_date: '2024-01-08' }, payments: [[8000, '2024-01-08'], [16000, '2024-01-10']] },
    { name: 'a modified rate and contract', fields: {}, payments: [[20000, '2024-01-05']], change: { daily_rate: 10000, contract_days: 20 } },
  ];

  it('agree for every kind of dossier, in the listing and in the payment answers', async () => {
    const twins = await twinsAt('figures', '2024-01-10');
    for (const [k, { name, fields, payments, change }] of CASES.entries()) {
      const body = { ...SALE, name: `${k} ${name}`, ...fields };
      const { id } = await twins.ok<{ id: number }>('POST', '/api/rentals', body);
      if (change) await twins.ok('PUT', `/api/rentals/${id}`, { ...body, ...change });
      for (const [amount, date] of payments) {
        const [core, browser] = await twins.both('POST', `/api/rentals/${id}/payment`, { amount, date, note: '' });
        expect(pick(browser.body, ['success', 'days_count', 'remaining_amount']), `${name}: ${amount}`).toEqual(pick(core.body, ['success', 'days_count', 'remaining_amount']));
      }
    }
    const [core, browser] = await twins.both('GET', '/api/rentals');
    const coreRows = (core.body as Row[]).map((row) => pick(row, FIGURES));
    expect((browser.body as Row[]).map((row) => pick(row, FIGURES))).toEqual(coreRows);
    // The worked example as the figures give it.
    expect(coreRows.find((row) => String(row.name).startsWith('0 '))).toMatchObject({
      unpaid_amount: 32000, unpaid_days: 4, advance_amount: 0, remaining_amount: 200000, remaining_days: 25, paid_days: 5,
    });
    // Open, paid and closed dossiers are all there.
    expect(new Set(coreRows.map((row) => row.is_completed))).toEqual(new Set([0, 1]));
  });

  it('make PIN records of the same form', async () => {
    const twins = await twinsAt('pins', '2024-01-10');
    const [core, browser] = await twins.both('GET', '/api/settings/rental_edit_password');
    const form = (answer: Answer) => String((answer.body as { value: string }).value).replace(/\$[^$]+\$[^$]+$/, (parts) => parts.replace(/[A-Za-z0-9+/]/g, 'x'));
    expect(form(browser)).toBe(form(core));
    expect(form(core)).toMatch(/^pbkdf2_sha256\$600000\$x{22}==\$x{43}=$/);
  });
});

describe('movement views, on Wednesday 15 May 2024', () => {
  const TODAY = '2024-05-15';
  const YESTERDAY = '2024-05-14';
  useClockOf(TODAY);
  const SALE = { brand: 'Marque', daily_rate: 8000, type: 'moto', start_date: '2024-05-01', end_date: '2024-08-01', contract_days: 30, notes: '' };
  const DOSSIERS: Record<string, Record<string, unknown>> = {
    rakoto: { name: 'Rakoto', notes: 'NOTE=Client FIDÈLE' },
    rakotoLower: { name: 'rakoto', type: 'bicyclette', daily_rate: 4000, start_date: '2024-05-02' },
    elodie: { name: 'Élodie', type: 'tuk_tuk', daily_rate: 12000, contract_days: 10 },
    ete: { name: 'ÉTÉ Andry', start_date: '2024-04-20' },
    zafy: { name: 'Zafy', brand: 'Honda', start_date: '2024-05-03' },
    daily: { name: 'Hery Journalier', type: 'daily_simple', end_date: '', contract_days: 3650, daily_rate: 5000, notes: 'APP_MODE=DAILY_SIMPLE' },
    oneTime: { name: 'Lova Unique', type: 'one_time_voiture', daily_rate: 30000, contract_days: 3, end_date: '2024-05-20', notes: 'APP_MODE=ONE_TIME' },
    oneTimeMoto: { name: 'andry', type: 'one_time_moto', daily_rate: 20000, contract_days: 2, notes: 'APP_MODE=ONE_TIME' },
  };
  const MODES: Record<string, string[]> = {
    sale: ['moto', 'bicyclette', 'tuk_tuk'],
    daily: ['daily_simple'],
    onetime: ['one_time_moto', 'one_time_voiture', 'one_time_autres'],
    none: [],
  };
  const TEXTS = ['', 'rakoto', 'ÉTÉ', '8000', ' ', 'semaine 1', 'création', 'backup_json', 'a+b'];
  const DATES = ['', TODAY, YESTERDAY, '2024-05'];
  const SORTS = ['date_desc', 'client_asc', 'remaining_days_desc', 'remaining_amount_desc', 'inconnu'];

  let twins: Twins;
  const ids: Record<string, number> = {};

  beforeAll(async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date(2024, 4, 15, 12, 0, 0));
    twins = await twinsAt('views', TODAY);
    for (const [key, fields] of Object.entries(DOSSIERS)) ids[key] = (await twins.ok<{ id: number }>('POST', '/api/rentals', { ...SALE, ...fields })).id;
    const pay = (key: string, amount: number, date: string, note = '') => twins.ok('POST', `/api/rentals/${ids[key]}/payment`, { amount, date, note });
    await pay('rakoto', 8000, TODAY, 'Reçu ÉTÉ');
    await pay('rakoto', 16000, YESTERDAY);
    await pay('rakoto', 8000, TODAY);
    await pay('rakotoLower', 4000, '2024-05-20');
    await pay('elodie', 12000, TODAY, 'semaine 1');
    await pay('zafy', 24000, '2024-05-10');
    await pay('daily', 5000, TODAY, 'a+b');
    await pay('oneTime', 30000, TODAY);
    await twins.ok('PUT', `/api/rentals/${ids.ete}`, { ...SALE, ...DOSSIERS.ete, daily_rate: 9000 });
    await pay('ete', 9000, TODAY, 'après modification');
    await twins.ok('POST', `/api/rentals/${ids.rakoto}/undo-last-change`);
    const zafyPayment = (await twins.ok<Row[]>('GET', '/api/rental-movements')).find((row) => row.rental_id === ids.zafy && row.type === 'versement')!;
    await twins.ok('DELETE', `/api/rental-movements/${zafyPayment.id}`);
    vi.useRealTimers();
  });

  it('agree on the whole movement list, apart from its order', async () => {
    const [core, browser] = await twins.both('GET', '/api/rental-movements');
    const byId = (rows: unknown) => (rows as Row[]).map(comparable).sort((a, b) => Number(a.id) - Number(b.id));
    expect(byId(browser.body)).toEqual(byId(core.body));
    expect((browser.body as Row[]).map((row) => row.id)).toEqual((core.body as Row[]).map((row) => row.id).sort((a, b) => b - a));
  });

  it('agree on what each dossier was paid today', async () => {
    const [core, browser] = await twins.both('GET', '/api/rentals?paid_today=1');
    const paid = (rows: unknown) => (rows as Row[]).map((row) => [row.id, row.paid_today]);
    expect(paid(browser.body)).toEqual(paid(core.body));
    expect(paid(core.body).filter(([, sum]) => Number(sum) > 0)).toHaveLength(5);
  });

  it.each([
    ['some dossiers read back by id', () => `paid_today=1&ids=${[ids.zafy, 987654, ids.rakoto, ids.zafy].join(',')}`],
    ['an id list that is not one', () => 'paid_today=1&ids=1,x'],
  ])('agree on %s', async (_case, query) => {
    const [core, browser] = await twins.both('GET', `/api/rentals?${query()}`);
    const form = (answer: Answer) => ({
      status: answer.status,
      body: Array.isArray(answer.body) ? (answer.body as Row[]).map((row) => [row.id, row.paid_today]).sort() : answer.body,
    });
    expect(form(browser)).toEqual(form(core));
  });

  it('agree on the ids the history shows, for every mode, text, date and sort', async () => {
    const core: string[] = [];
    const browser: string[] = [];
    for (const [mode, types] of Object.entries(MODES)) {
      for (const text of TEXTS) {
        for (const date of DATES) {
          for (const sort of SORTS) {
            const path = `/api/rental-movements?view=ids&types=${types.map(encodeURIComponent).join(',')}&text=${encodeURIComponent(text)}&date=${encodeURIComponent(date)}&sort=${sort}`;
            const [fromCore, fromBrowser] = await twins.both('GET', path);
            const label = `${mode} « ${text} » ${date || '-'} ${sort} :`;
            core.push(`${label} ${fromCore.status} ${JSON.stringify(fromCore.body)}`);
            browser.push(`${label} ${fromBrowser.status} ${JSON.stringify(fromBrowser.body)}`);
          }
        }
      }
    }
    expect(browser).toEqual(core);
    // The filters and sorts do tell movements apart on this store.
    const saleOrders = new Set(core.filter((line) => line.startsWith('sale «  » - ')).map((line) => line.slice(line.indexOf(' : '))));
    expect(saleOrders.size).toBeGreaterThanOrEqual(4);
  });

  it.each([
    ['records by id, in the order asked, unknown ids left out, repeated ids repeated', () => `ids=${[9, 1, 987654, 4, 9, 2].join(',')}`],
    ['one dossier’s movements', () => `rental_id=${ids.rakoto}`],
    ['the movements of a dossier id that has none', () => 'rental_id=999'],
    ['the first non-empty view when several are given', () => `ids=&rental_id=${ids.elodie}&view=liste`],
    ['the ids view before any other', () => `rental_id=x&ids=y&view=ids&types=moto`],
    ['the first ids with the count of all', () => 'view=ids&types=moto,bicyclette&first=2'],
    ['the first ids of no tab', () => 'view=ids&types=&first=2'],
    ['a first count that is not one', () => 'view=ids&types=moto,bicyclette&first=-2'],
    ['more than a thousand ids', () => `ids=${Array.from({ length: 1001 }, (_, k) => k + 1).join(',')}`],
    ['an id that is not a whole number', () => 'ids=1,x'],
    ['an empty id in the list', () => 'ids=1,,2'],
    ['a dossier id with a fraction', () => 'rental_id=1.5'],
    ['a dossier id that is not a number', () => 'rental_id=abc'],
    ['a signed dossier id', () => `rental_id=%2B${ids.rakoto}`],
  ])('agree on %s', async (_case, query) => {
    const [core, browser] = await twins.both('GET', `/api/rental-movements?${query()}`);
    const form = (answer: Answer) => ({ status: answer.status, body: Array.isArray(answer.body) ? answer.body.map(comparable) : answer.body });
    expect(form(browser)).toEqual(form(core));
  });
});
