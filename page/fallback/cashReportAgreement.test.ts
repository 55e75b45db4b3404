import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { RequestTool, type Answer } from '../screens/history/coreEquivalence/requestTool';
import { StoreClient } from './testing/storeClient';

/**
 * The cash report of the browser store against the desktop core
 * (build/vora-request, or VORA_REQUEST): both restored from the same document,
 * then paid through the payment route at the same clock, must answer every
 * period, and refuse every bad one, alike.
 */

type Row = Record<string, unknown>;

const TODAY = '2026-03-05';

const dossier = (id: number, name: string, brand: string, type: string, extra: Row = {}): Row => ({
  id, client_id: null, name, brand, daily_rate: 8000, type, start_date: '2026-02-01', end_date: '2026-03-31',
  contract_days: 50, paid_days: 0, notes: '', is_completed: 0, created_at: '2026-02-01 08:00:00', ...extra,
});

const DOSSIERS: Row[] = [
  dossier(1, 'Rakoto Jean', 'Honda Wave', 'moto'),
  dossier(2, 'Hery', 'Vélo VTT', 'daily_simple', { end_date: '', contract_days: 3650, daily_rate: 5000, notes: 'APP_MODE=DAILY_SIMPLE' }),
  dossier(3, 'Lova', 'Toyota Yaris', 'one_time_voiture', { daily_rate: 30000, notes: 'APP_MODE=ONE_TIME' }),
  dossier(4, 'Aina', 'Bajaj RE', 'tuk_tuk'),
  // Dossier 5 was deleted: its movements stay.
];

/** [id, rental_id, rental_type, movement_date, type, amount, note] */
type Line = [number, number | null, string | null, string, string, number | null, string | null];

// Listed out of id order; amounts with fractions on shared days, whose sums
// depend on the order they are added in.
const LINES: Line[] = [
  [1, 1, 'moto', '2026-02-01', 'creation', 0, 'Création du dossier location'],
  [9, 1, 'moto', '2026-02-28', 'versement', 0.3, 'reçu « 9 »'],
  [2, 1, 'moto', '2026-02-28', 'versement', 0.1, null],
  [5, 5, 'one_time_moto', '2026-02-28', 'versement', 0.2, 'acompte | dossier supprimé'],
  [3, 2, 'daily_simple', '2026-03-01', 'versement', 5000, 'matin'],
  [4, 3, 'one_time_voiture', '2026-03-01', 'paiement_capitaux', 90000.7, 'solde'],
  [6, 3, 'one_time_voiture', '2026-03-01', 'cloture', 0, null],
  [7, 4, 'tuk_tuk', '2026-03-02', 'versement', 1e-7, ''],
  [8, 1, 'moto', '2026-03-01', 'modification', 0, 'BACKUP_JSON:{}'],
  [10, null, null, '2026-03-02 18:30', 'versement', null, null],
  [11, 4, 'tuk_tuk', '2026-03-02', 'versement', 12000.25, null],
  [12, 1, 'moto', '2026-02-26', 'versement', 8000, null],
  [13, 2, 'daily_simple', '2024-02-29', 'versement', 5000, 'jour bissextile'],
  [14, 1, 'moto', '2026-03-1', 'versement', 3, 'date abrégée'],
  [15, 1, 'moto', '2026-03-01', 'Versement', 4, null],
];

const MOVEMENTS: Row[] = LINES.map(([id, rental_id, rental_type, movement_date, type, amount, note]) => ({
  id, rental_id, client_name: `Client ${id}`, rental_type, movement_date, type, amount, days_count: 0,
  remaining_days: 0, remaining_amount: 0, note, created_at: `${movement_date.slice(0, 10)} 09:00:00`,
}));

const QUERIES = [
  'from=2026-03-01&to=2026-03-01',
  'from=2026-02-28&to=2026-02-28',
  'from=2026-02-01&to=2026-02-28',
  'from=2026-02-20&to=2026-03-10',
  'from=2026-03-05&to=2026-03-05',
  'from=2024-02-28&to=2024-03-01',
  'from=2016-01-01&to=2026-02-16',
  'from=0000-12-31&to=0001-01-01',
  'from=2026-03-01&from=2026-01-01&to=2026-03-03',
  'from=2026%2D02%2D27&to=2026-03-03',
  '',
  'to=2026-03-01',
  'from=2026-03-01',
  'from=2026-02-30&to=2026-03-01',
  'from=2025-02-29&to=2025-03-01',
  'from=2026-1-5&to=2026-03-01',
  'from=2026-03-01&to=2026-3-1',
  'from=hier&to=demain',
  'from=2026-03-01&to=2026-03-01%20',
  'from=2026-03-02&to=2026-03-01',
  'from=2016-01-01&to=2026-02-17',
];

/** An answer as both stores give it: the time stamps of payments made through the route differ in form. */
function comparable(answer: Answer): Answer {
  const body = answer.body as { payments?: Row[] };
  if (!Array.isArray(body.payments)) return answer;
  return { ...answer, body: { ...body, payments: body.payments.map(({ created_at: _stamp, ...rest }) => rest) } };
}

let folder: string;
let core: RequestTool;
const browser = new StoreClient();

async function both(path: string, method = 'GET', body?: unknown): Promise<[Answer, Answer]> {
  return [await core.call(method, path, body), await browser.call(method, path, body)];
}

beforeAll(async () => {
  folder = await mkdtemp(join(tmpdir(), 'vora-cash-report-'));
  core = new RequestTool(join(folder, 'cash.db'), `${TODAY} 12:00:00`);
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(new Date(2026, 2, 5, 12, 0, 0));
  try {
    const document = { module: 'rentals', version: 1, rental_clients: [], rentals: DOSSIERS, rental_movements: MOVEMENTS };
    for (const [path, body] of [
      ['/api/restore/rentals', document],
      ['/api/rentals/1/payment', { amount: 8000, date: '2026-03-03', note: 'espèces' }],
      ['/api/rentals/2/payment', { amount: 5000, date: '2026-03-03', note: '' }],
      ['/api/rentals/4/payment', { amount: 16000.5, date: '2026-03-01', note: '=1+1' }],
      ['/api/rentals/1/payment', { amount: 10000, date: '2026-03-04', note: '', payment_method: 'especes' }],
      ['/api/rentals/4/payment', { amount: 2500.5, date: '2026-03-04', note: '', payment_method: ' especes ', payment_reference: '' }],
      ['/api/rentals/2/payment', { amount: 7000, date: '2026-03-04', note: '', payment_method: 'mvola', payment_reference: ' 0341234567 ' }],
      ['/api/rentals/3/payment', { amount: 30000, date: '2026-03-04', note: '', payment_method: 'orange_money', payment_reference: '0341234567' }],
      ['/api/rentals/1/payment', { amount: 900, date: '2026-03-04', note: '', payment_method: 'cheque', payment_reference: 'CHQ 12' }],
      ['/api/rentals/1/payment', { amount: 300, date: '2026-03-04', note: '', payment_method: null }],
    ] as const) {
      const answers = await both(path, 'POST', body);
      expect(answers.map((answer) => answer.status), path).toEqual([200, 200]);
    }
  } finally {
    vi.useRealTimers();
  }
});

afterAll(async () => {
  await core?.stop();
  if (folder) await rm(folder, { recursive: true, force: true });
});

describe('the cash report', () => {
  it.each(QUERIES)('agrees with the core for « %s »', async (query) => {
    const [fromCore, fromBrowser] = await both(`/native/reports/cash?${query}`);
    expect(comparable(fromBrowser)).toEqual(comparable(fromCore));
  });

  it('sums the modes of payment alike, payments without a mode apart', async () => {
    const [fromCore, fromBrowser] = await both('/api/reports/cash?from=2026-03-04&to=2026-03-04');
    expect(comparable(fromBrowser)).toEqual(comparable(fromCore));
    expect((fromCore.body as { method_totals: Record<string, number> }).method_totals).toEqual({
      airtel_money: 0, cheque: 900, especes: 12500.5, mvola: 7000, non_precise: 300, orange_money: 30000, virement: 0,
    });
  });

  it('tells the three modes, the days and the refusals apart on this store', async () => {
    const [wide] = await both('/api/reports/cash?from=2026-02-20&to=2026-03-10');
    const body = wide.body as { days: { date: string; total: number }[]; totals: Record<string, number>; payments: Row[] };
    expect(body.days).toHaveLength(19);
    expect(body.totals.daily * body.totals.onetime * body.totals.sale).toBeGreaterThan(0);
    expect(body.payments.find((payment) => payment.rental_id === 5)).toMatchObject({ brand: '', mode: 'onetime' });
    // 0.1, 0.2 and 0.3 added in id order; newest first would give 0.6.
    expect(body.days.find((day) => day.date === '2026-02-28')?.total).toBe(0.1 + 0.2 + 0.3);
    const refusals = new Set<string>();
    for (const query of QUERIES) {
      const [answer] = await both(`/api/reports/cash?${query}`);
      if (answer.status === 400) refusals.add((answer.body as { error: string }).error);
    }
    expect(refusals.size).toBe(4);
  });
});

/** A close as both stores answer it: their time stamps differ in form. */
function withoutStamps(answer: Answer): Answer {
  const body = answer.body as { closes?: Row[] };
  if (!Array.isArray(body.closes)) return answer;
  return { ...answer, body: { ...body, closes: body.closes.map(({ created_at: _stamp, ...rest }) => rest) } };
}

describe('payment references and cash closes', () => {
  it.each([
    'method=mvola&reference=0341234567',
    'method=orange_money&reference=%200341234567',
    'method=airtel_money&reference=0341234567',
    'method=cheque&reference=CHQ%2012',
    'method=especes&reference=',
    'method=mvola',
    'method=MVola&reference=0341234567',
    'reference=0341234567',
  ])('look references up alike for « %s »', async (query) => {
    const [fromCore, fromBrowser] = await both(`/api/payment-references?${query}`);
    expect(fromBrowser).toEqual(fromCore);
  });

  it('refuse an unknown mode alike and store nothing', async () => {
    for (const method of ['cash', 5, 'Espèces']) {
      const answers = await both('/api/rentals/1/payment', 'POST', { amount: 100, date: '2026-03-04', payment_method: method });
      expect(answers[1]).toEqual(answers[0]);
      expect(answers[0]).toEqual({ status: 400, body: { error: 'Mode de paiement inconnu.' } });
    }
    const [fromCore, fromBrowser] = await both('/api/reports/cash?from=2026-03-04&to=2026-03-04');
    expect(comparable(fromBrowser)).toEqual(comparable(fromCore));
  });

  it('record and list closes alike, with the review of a late payment', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date(2026, 2, 5, 12, 0, 0));
    try {
      const steps: [string, string, unknown?][] = [
        ['GET', '/api/cash-closes?date=2026-03-04'],
        ['POST', '/api/cash-closes', { date: '2026-03-04', counted: 10500.5, note: ' manque ' }],
        ['POST', '/api/cash-closes', { date: '2026-03-04', counted: '13000' }],
        ['POST', '/api/cash-closes', { date: '2026-03-04', counted: 12500.5, note: '' }],
        // A late cash payment (its answer differs between the stores by their figures, not by the closes).
        ['PAY', '/api/rentals/4/payment', { amount: 1000, date: '2026-03-04', note: '', payment_method: 'especes' }],
        ['GET', '/api/cash-closes?date=2026-03-04'],
        ['GET', '/api/cash-closes?date=2026-03-03'],
        ['GET', '/api/cash-closes?date=2026-02-30'],
        ['POST', '/api/cash-closes', { date: '04/03/2026', counted: 1 }],
        ['POST', '/api/cash-closes', { date: '2026-03-04', counted: null }],
      ];
      for (const [method, path, body] of steps) {
        const [fromCore, fromBrowser] = await both(path, method === 'PAY' ? 'POST' : method, body);
        if (method === 'PAY') expect([fromCore.status, fromBrowser.status]).toEqual([200, 200]);
        else expect(withoutStamps(fromBrowser), `${method} ${path}`).toEqual(withoutStamps(fromCore));
      }
      const [day] = await both('/api/cash-closes?date=2026-03-04');
      expect(day.body).toMatchObject({ expected: 13500.5, review: true });
      expect((day.body as { closes: Row[] }).closes.map((close) => close.difference)).toEqual([0, 499.5, -2000]);
    } finally {
      vi.useRealTimers();
    }
  });
});
