import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { RequestTool, type Answer } from '../screens/history/coreEquivalence/requestTool';
import { StoreClient } from './testing/storeClient';

/**
 * The deposits of the browser store against the desktop core (build/vora-request):
 * the same dossiers, payments, deposits and returns sent to both at the same
 * clock must be answered alike, refusals included, and so must the dossier
 * list, the cash closes, the cash report and the contract clauses.
 */

const NOW = '2026-03-05';
type Row = Record<string, unknown>;

/** Both stores write their own time stamps; everything else must agree. */
function withoutStamps(value: unknown): unknown {
  if (Array.isArray(value)) return value.map(withoutStamps);
  if (typeof value !== 'object' || value === null) return value;
  return Object.fromEntries(
    Object.entries(value as Row).filter(([name]) => name !== 'created_at' && name !== 'returned_at').map(([name, member]) => [name, withoutStamps(member)]),
  );
}

const comparable = (answer: Answer): Answer => ({ status: answer.status, body: withoutStamps(answer.body) });

/** The members of a listed dossier that both stores write. */
const LISTED = ['id', 'name', 'is_completed', 'contract_days', 'paid_days', 'advance_days', 'advance_amount', 'unpaid_days', 'unpaid_amount', 'remaining_days', 'remaining_amount', 'deposit_held'];

const pick = (row: Row): Row => Object.fromEntries(LISTED.map((name) => [name, row[name]]));

let folder: string;
let core: RequestTool;
const browser = new StoreClient();

async function both(method: string, path: string, body?: unknown): Promise<[Answer, Answer]> {
  return [await core.call(method, path, body), await browser.call(method, path, body)];
}

async function agree(method: string, path: string, body?: unknown): Promise<Answer> {
  const [fromCore, fromBrowser] = await both(method, path, body);
  expect(comparable(fromBrowser), `${method} ${path} ${JSON.stringify(body)}`).toEqual(comparable(fromCore));
  return fromCore;
}

/** The dossier list of both stores, as far as both write it; they must agree. */
async function listed(): Promise<Row[]> {
  const [fromCore, fromBrowser] = await both('GET', '/api/rentals');
  const rows = (fromCore.body as Row[]).map(pick);
  expect((fromBrowser.body as Row[]).map(pick)).toEqual(rows);
  return rows;
}

/** The same dossiers and payments in a browser store of their own, without any deposit. */
async function figuresWithoutDeposits(): Promise<Row[]> {
  const twin = new StoreClient();
  await twin.call('POST', '/api/rentals', DAILY);
  await twin.call('POST', '/api/rentals', SALE);
  for (const [path, body] of STEPS) if (path.endsWith('/payment')) await twin.call('POST', path, body);
  return ((await twin.call('GET', '/api/rentals')).body as Row[]).map(({ deposit_held: _held, ...row }) => pick(row)).map(({ deposit_held: _held, ...row }) => row);
}

const DAILY = { name: 'Rabe', brand: 'Honda Wave', daily_rate: 10000, type: 'daily_simple', start_date: '2026-03-02', notes: 'APP_MODE=DAILY_SIMPLE' };
const SALE = { name: 'Soa', brand: 'Bajaj', daily_rate: 8000, type: 'moto', start_date: '2026-02-02', end_date: '2026-06-30', contract_days: 120, notes: '' };

/** [path, body]: accepted and refused alike, in this order. */
const STEPS: [string, unknown][] = [
  ['/api/rentals/1/payment', { amount: 10000, date: '2026-03-02', payment_method: 'especes' }],
  ['/api/rentals/2/payment', { amount: 16000, date: '2026-03-02', payment_method: 'mvola', payment_reference: 'MP1' }],
  ['/api/rentals/1/deposits', { kind: 'especes', amount: 50000, date: '2026-03-02', note: ' au tiroir ' }],
  ['/api/rentals/1/deposits', { kind: 'document', amount: 5000, document: ' CIN originale ', date: '2026-03-02' }],
  ['/api/rentals/2/deposits', { kind: ' mvola ', amount: '30000', reference: 'MP240302', date: '2026-03-03' }],
  ['/api/rentals/2/deposits', { kind: 'cheque', amount: 20000.7, reference: '0004512', date: '2026-03-01' }],
  ['/api/rentals/2/deposits', { kind: 'bitcoin', amount: 1, date: '2026-03-03' }],
  ['/api/rentals/2/deposits', { kind: 'especes', amount: 0, date: '2026-03-03' }],
  ['/api/rentals/2/deposits', { kind: 'especes', amount: 100, date: '2026-02-30' }],
  ['/api/rentals/2/deposits', { kind: 'document', document: '', date: '2026-03-03' }],
  ['/api/rentals/9/deposits', { kind: 'especes', amount: 100, date: '2026-03-03' }],
  ['/api/deposits/1/return', { date: '2026-03-05', returned_amount: 40000, kept_amount: 5000, kept_reason: 'x' }],
  ['/api/deposits/1/return', { date: '2026-03-05', returned_amount: 40000, kept_amount: 10000, kept_reason: ' ' }],
  ['/api/deposits/1/return', { date: '2026-03-01', returned_amount: 50000 }],
  ['/api/deposits/1/return', { date: '05/03/2026', returned_amount: 50000 }],
  ['/api/deposits/1/return', { date: '2026-03-05', returned_amount: 40000, kept_amount: 10000, kept_reason: ' Rétroviseur cassé ' }],
  ['/api/deposits/1/return', { date: '2026-03-05', returned_amount: 50000, kept_amount: 0 }],
  ['/api/deposits/2/return', { date: '2026-03-04', returned_amount: 0, kept_amount: 0 }],
  ['/api/deposits/3/return', { date: '2026-03-05', returned_amount: 30000 }],
  ['/api/deposits/99/return', { date: '2026-03-05', returned_amount: 0 }],
  ['/api/rentals/1/payment', { amount: 10000, date: '2026-03-05', payment_method: 'especes' }],
];

beforeAll(async () => {
  folder = await mkdtemp(join(tmpdir(), 'vora-deposits-'));
  core = new RequestTool(join(folder, 'deposits.db'), `${NOW} 12:00:00`);
});

afterAll(async () => {
  await core?.stop();
  if (folder) await rm(folder, { recursive: true, force: true });
});

describe('deposits in the browser store and in the core', () => {
  it('are taken, refused, given back and listed alike, and seen by no dossier figure', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date(2026, 2, 5, 12, 0, 0));
    try {
      await agree('POST', '/api/rentals', DAILY);
      await agree('POST', '/api/rentals', SALE);
      expect((await listed()).map((row) => row.deposit_held)).toEqual([0, 0]);
      for (const [path, body] of STEPS) {
        if (!path.endsWith('/payment')) {
          await agree('POST', path, body);
          continue;
        }
        // The payment answers' messages are the payment dialog's concern; here both only accept.
        const answers = await both('POST', path, body);
        expect(answers.map((answer) => answer.status), path).toEqual([200, 200]);
      }
      for (const path of ['/api/rentals/1/deposits', '/api/rentals/2/deposits', '/api/rentals/9/deposits', '/api/deposits', '/api/deposits?held=1']) {
        await agree('GET', path);
      }
      const after = await listed();
      expect(after.map((row) => row.deposit_held)).toEqual([20000, 0]);
      // Only the payments moved the figures: the same as a twin dossier list without deposits.
      expect(after.map(({ deposit_held: _held, ...figures }) => figures)).toEqual(await figuresWithoutDeposits());
      for (const day of ['2026-03-02', '2026-03-03', '2026-03-05']) await agree('GET', `/api/cash-closes?date=${day}`);
      await agree('POST', '/api/cash-closes', { date: '2026-03-05', counted: -30000 });
      await agree('GET', '/api/reports/cash?from=2026-03-01&to=2026-03-05');
      await agree('GET', '/api/reports/cash?from=2026-03-04&to=2026-03-04');
      for (const mode of ['sale', 'daily', 'onetime']) await agree('GET', `/api/settings/rental_contract_clauses_${mode}`);
    } finally {
      vi.useRealTimers();
    }
  });
});
