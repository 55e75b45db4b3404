import { describe, expect, it } from 'vitest';
import { buildCloseDocument } from '../../receipt/closeDocument';
import { differenceText, readDayCloses, typedCount, type CashClose } from './cashClose';

const CLOSE: CashClose = {
  id: 3, close_date: '2024-05-15', counted: 13000, expected: 15000, difference: -2000, note: 'billets <usés>', created_at: '2024-05-15 18:05:09',
};

describe('the count against the cash expected', () => {
  it.each([
    [-2000, 'Manque 2.000 Ar', false],
    [500, 'Excédent 500 Ar', false],
    [0, 'Écart : 0 Ar', true],
    [0.4, 'Écart : 0 Ar', true],
    [-1234567, 'Manque 1.234.567 Ar', false],
  ])('a difference of %s reads "%s"', (difference, text, balanced) => {
    expect(differenceText(difference)).toEqual({ text, balanced });
  });

  it.each([
    ['', null],
    ['  ', null],
    ['13000', 13000],
    ['0', 0],
    ['abc', null],
  ])('the typed count "%s" is %s', (text, count) => {
    expect(typedCount(text)).toBe(count);
  });
});

describe('reading a day’s closes', () => {
  const body = { closes: [{ ...CLOSE, note: null }], date: '2024-05-15', expected: 16000, review: true };
  it('reads the closes newest first, a null note as empty', () => {
    expect(readDayCloses(body)).toEqual({
      date: '2024-05-15', expected: 16000, review: true, closes: [{ ...CLOSE, note: '' }], cashPayments: 16000, depositsReceived: 0, depositsReturned: 0,
    });
  });
  it('reads what the expected cash is made of: payments, plus deposits received, less deposits given back', () => {
    const parts = { ...body, expected: 26000, cash_payments: 16000, cash_deposits_received: 50000, cash_deposits_returned: 40000 };
    expect(readDayCloses(parts)).toMatchObject({ expected: 26000, cashPayments: 16000, depositsReceived: 50000, depositsReturned: 40000 });
  });
  it.each([
    ['no expected amount', { ...body, expected: null }],
    ['a close without count', { ...body, closes: [{ ...CLOSE, counted: '13000' }] }],
    ['no list', { ...body, closes: null }],
  ])('refuses %s', (_case, data) => {
    expect(readDayCloses(data)).toBeNull();
  });
});

describe('the printed close', () => {
  it('holds the day, the time, the amounts, what is off and the escaped note, then the review when there is one', () => {
    const html = buildCloseDocument(CLOSE, { expectedNow: 16000 }, '2024-05-16');
    const parts = [
      '<h1>CLÔTURE DE CAISSE</h1>',
      '<span class="label">Journée</span><span class="value">15/05/2024</span>',
      '<span class="label">Comptée le</span><span class="value">15/05/2024 à 18:05</span>',
      '<span class="label">Espèces attendues</span><span class="value">15.000 Ar</span>',
      '<span class="label">Espèces comptées</span><span class="value">13.000 Ar</span>',
      '<div class="amount">Manque 2.000 Ar</div>',
      '<span class="label">Note :</span> billets &lt;usés&gt;',
      'À revoir : espèces attendues maintenant 16.000 Ar',
      'Fait le 16/05/2024',
    ];
    const positions = parts.map((part) => html.indexOf(part));
    expect(positions).not.toContain(-1);
    expect(positions).toEqual([...positions].sort((a, b) => a - b));
    expect(buildCloseDocument(CLOSE, null, '2024-05-16')).not.toContain('À revoir');
    expect(html).not.toMatch(/<script/i);
  });
});
