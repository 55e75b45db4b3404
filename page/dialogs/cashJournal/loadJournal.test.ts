import { describe, expect, it, vi } from 'vitest';
import type { JsonAnswer } from '../../bridge/readJson';
import { readCashReport } from './cashReport';
import { dayHeading } from './dayNames';
import { journalLines, journalMethodTotals, linesByDay, paymentHour } from './journalLines';
import { JOURNAL_READ_FAILED, JOURNAL_UNUSABLE, loadJournal } from './loadJournal';

/** Every day from `from` to `to`, as the cash report lists them. */
function daysBetween(from: string, to: string, totals: Record<string, number> = {}) {
  const days = [];
  for (let day = Date.parse(from); day <= Date.parse(to); day += 86_400_000) {
    const date = new Date(day).toISOString().slice(0, 10);
    days.push({ count: totals[date] ? 1 : 0, date, total: totals[date] ?? 0 });
  }
  return days;
}

const PAYMENT = {
  amount: 8000,
  brand: 'Honda',
  client_name: 'Rabe',
  created_at: '2024-05-15 10:00:00',
  id: 4,
  mode: 'sale',
  movement_date: '2024-05-15',
  note: '',
  payment_method: 'mvola',
  payment_reference: '0341234567',
  rental_id: 1,
  rental_type: 'moto',
  type: 'versement',
};

function reportBody(from: string, to: string, change: Record<string, unknown> = {}) {
  return {
    count: 1,
    days: daysBetween(from, to, { '2024-05-15': 8000 }),
    from,
    payments: [PAYMENT],
    to,
    totals: { all: 8000, daily: 0, onetime: 0, sale: 8000 },
    method_totals: { airtel_money: 0, cheque: 0, especes: 0, mvola: 8000, non_precise: 0, orange_money: 0, virement: 0 },
    ...change,
  };
}

/** A read that answers each path by the period it asks for, and records the paths. */
function readAnswering(answer: (from: string, to: string) => JsonAnswer | Error) {
  const paths: string[] = [];
  const read = async (path: string) => {
    paths.push(path);
    const query = new URLSearchParams(path.split('?')[1]);
    const result = answer(query.get('from')!, query.get('to')!);
    if (result instanceof Error) throw result;
    return result;
  };
  return { read, paths };
}

const ok = (data: unknown): JsonAnswer => ({ ok: true, status: 200, data });

describe('loading the journal', () => {
  it('reads a one-day period, then the 30 days that end with it for the chart', async () => {
    const { read, paths } = readAnswering((from, to) => ok(reportBody(from, to)));
    const result = await loadJournal({ from: '2024-05-15', to: '2024-05-15' }, read);
    expect(paths).toEqual(['/native/reports/cash?from=2024-05-15&to=2024-05-15', '/native/reports/cash?from=2024-04-16&to=2024-05-15']);
    if (!result.ok) throw new Error(result.message);
    expect(result.report.payments).toEqual([PAYMENT]);
    expect(result.report.days).toHaveLength(1);
    expect(result.chartDays.map((day) => day.date)).toEqual(daysBetween('2024-04-16', '2024-05-15').map((day) => day.date));
  });

  it('reads a period of 30 days or more once, and charts its own days', async () => {
    const { read, paths } = readAnswering((from, to) => ok(reportBody(from, to)));
    const result = await loadJournal({ from: '2024-04-01', to: '2024-05-15' }, read);
    expect(paths).toEqual(['/native/reports/cash?from=2024-04-01&to=2024-05-15']);
    expect(result.ok && result.chartDays).toHaveLength(45);
  });

  it.each([
    ['a refusal tells the core’s message', () => ({ ok: false, status: 400, data: { error: 'Paramètre from invalide.' } }), 'Paramètre from invalide.'],
    ['a failure without message', () => ({ ok: false, status: 500, data: null }), JOURNAL_READ_FAILED],
    ['a failed call', () => new Error('pont fermé'), JOURNAL_READ_FAILED],
    ['a body that is no report', () => ok({ rows: [] }), JOURNAL_UNUSABLE],
    ['a report of another period', () => ok(reportBody('2024-05-01', '2024-05-15')), JOURNAL_UNUSABLE],
    ['a report that misses days', (from: string, to: string) => ok(reportBody(from, to, { days: [] })), JOURNAL_UNUSABLE],
    ['a chart read refused alone', (from: string, to: string) => (from === to ? ok(reportBody(from, to)) : { ok: false, status: 500, data: { error: 'base verrouillée' } }), 'base verrouillée'],
  ])('shows no journal after %s', async (_case, answer, message) => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const { read } = readAnswering(answer as (from: string, to: string) => JsonAnswer | Error);
    expect(await loadJournal({ from: '2024-05-15', to: '2024-05-15' }, read)).toEqual({ ok: false, message });
  });
});

describe('reading the cash report', () => {
  it.each([
    ['the contract’s body', {}, true],
    ['null texts, read as empty', { payments: [{ ...PAYMENT, note: null, brand: null, rental_id: null }] }, true],
    ['an unknown mode', { payments: [{ ...PAYMENT, mode: 'autre' }] }, false],
    ['an amount as text', { payments: [{ ...PAYMENT, amount: '8000' }] }, false],
    ['a day without total', { days: [{ count: 0, date: '2024-05-15' }] }, false],
    ['totals without a mode', { totals: { all: 8000, sale: 8000, daily: 0 } }, false],
    ['no payments list', { payments: null }, false],
    ['a payment without mode', { payments: [{ ...PAYMENT, payment_method: null, payment_reference: null }] }, true],
    ['a mode that is no text', { payments: [{ ...PAYMENT, payment_method: 3 }] }, false],
  ])('accepts %s: %s', (_case, change, accepted) => {
    const report = readCashReport(reportBody('2024-05-15', '2024-05-15', change));
    expect(report !== null).toBe(accepted);
  });

  it('reads missing texts as empty', () => {
    const report = readCashReport(reportBody('2024-05-15', '2024-05-15', { payments: [{ ...PAYMENT, note: null, brand: null, rental_id: null }] }));
    expect(report?.payments[0]).toMatchObject({ note: '', brand: '', rental_id: null });
  });
});

describe('journal lines', () => {
  it.each([
    ['2024-05-15 16:45:10', '2024-05-15', '16:45'],
    ['2024-05-15T08:05:00', '2024-05-15', '08:05'],
    // Recorded on another day than its date: the hour of that day is unknown.
    ['2024-05-15 10:00:00', '2024-05-14', ''],
    ['', '2024-05-15', ''],
  ])('recorded at %s for %s shows the hour "%s"', (created_at, movement_date, hour) => {
    expect(paymentHour({ created_at, movement_date })).toBe(hour);
  });

  it('names the mode and the type, and groups the lines by day', () => {
    const report = readCashReport(
      reportBody('2024-05-14', '2024-05-15', {
        payments: [
          { ...PAYMENT, id: 2, movement_date: '2024-05-14' },
          { ...PAYMENT, id: 5, mode: 'daily', type: 'versement' },
          { ...PAYMENT, id: 7, mode: 'onetime', type: 'paiement_capitaux' },
        ],
      }),
    )!;
    const lines = journalLines(report);
    expect(lines.map(({ id, hour, modeTitle, typeLabel }) => [id, hour, modeTitle, typeLabel])).toEqual([
      [2, '', 'VENTE LOCATION', 'Versement'],
      [5, '10:00', 'LOCATION JOURNALIERE SIMPLE', 'Versement'],
      [7, '10:00', 'LOCATION SIMPLE A PAYER UNE SEULE FOIS', 'Paiement total / clôture'],
    ]);
    expect(linesByDay(lines).map(({ date, lines: day }) => [date, day.map((line) => line.id)])).toEqual([
      ['2024-05-14', [2]],
      ['2024-05-15', [5, 7]],
    ]);
  });

  it('writes each payment’s mode with its reference, "Non précisé" without mode, and totals cash always, other modes when they have payments', () => {
    const report = readCashReport(
      reportBody('2024-05-15', '2024-05-15', {
        payments: [
          { ...PAYMENT, id: 1, payment_method: 'especes', payment_reference: null },
          { ...PAYMENT, id: 2 },
          { ...PAYMENT, id: 3, payment_method: 'cheque', payment_reference: '' },
          { ...PAYMENT, id: 4, payment_method: null, payment_reference: null },
          { ...PAYMENT, id: 5, payment_method: 'troc', payment_reference: 'X' },
        ],
        method_totals: { airtel_money: 0, cheque: 900, especes: 0, mvola: 8000, non_precise: 300, orange_money: 0, virement: 0 },
      }),
    )!;
    expect(journalLines(report).map((line) => line.methodText)).toEqual(['Espèces', 'MVola — Réf. 0341234567', 'Chèque', 'Non précisé', 'Non précisé — Réf. X']);
    expect(journalMethodTotals(report)).toEqual([
      { key: 'especes', title: 'Espèces', amount: 0 },
      { key: 'mvola', title: 'MVola', amount: 8000 },
      { key: 'cheque', title: 'Chèque', amount: 900 },
      { key: 'non_precise', title: 'Non précisé', amount: 300 },
    ]);
  });

  it.each([
    ['2024-05-15', 'Mercredi 15/05/2024'],
    ['2024-05-19', 'Dimanche 19/05/2024'],
    ['2024-02-29', 'Jeudi 29/02/2024'],
  ])('heads the day %s "%s"', (date, heading) => {
    expect(dayHeading(date)).toBe(heading);
  });
});
