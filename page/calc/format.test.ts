import { describe, expect, it } from 'vitest';
import { formatAmount, formatDate, fullName } from './format';
import { breakdownClause, departDate, hasFlag } from './notes';

describe('amount formatting', () => {
  it.each([
    [32000, '32.000 Ar'],
    [1234567.5, '1.234.568 Ar'],
    [0, '0 Ar'],
    [undefined, '0 Ar'],
    [null, '0 Ar'],
    ['', '0 Ar'],
    [950, '950 Ar'],
    [999, '999 Ar'],
    [1000, '1.000 Ar'],
    [2.5, '3 Ar'],
    [-2.5, '-2 Ar'],
    [-0.4, '0 Ar'],
    [-1500, '-1.500 Ar'],
    [-1234567.6, '-1.234.568 Ar'],
    ['8000', '8.000 Ar'],
    [Number.NaN, '0 Ar'],
    [1e15, '1.000.000.000.000.000 Ar'],
  ])('%j → %s', (value, expected) => {
    expect(formatAmount(value)).toBe(expected);
  });
});

describe('date formatting', () => {
  it.each([
    ['2024-01-05', '05/01/2024'],
    ['2023-12-31', '31/12/2023'],
    ['', '—'],
    [null, '—'],
    [undefined, '—'],
  ])('%j → %s', (text, expected) => {
    expect(formatDate(text)).toBe(expected);
  });
});

describe('full name', () => {
  it.each([
    [{ nom: 'RAKOTO', prenoms: 'Jean' }, 'RAKOTO Jean'],
    [{ nom: '  RAKOTO  ', prenoms: ' Jean   Paul ' }, 'RAKOTO Jean Paul'],
    [{ nom: 'RAKOTO' }, 'RAKOTO'],
    [{ prenoms: 'Jean', nom: null }, 'Jean'],
    [{}, ''],
  ])('%j → %j', (client, expected) => {
    expect(fullName(client)).toBe(expected);
  });
});

describe('notes flags', () => {
  it.each([
    ['APP_MODE=DAILY_SIMPLE|PANNE=A_LA_CHARGE_DU_CLIENT;MIN=5000;MAX=TOUS', 'APP_MODE=DAILY_SIMPLE', true],
    ['NOTE=APP_MODE=DAILY_SIMPLE', 'APP_MODE=DAILY_SIMPLE', true],
    ['APP_MODE=ONE_TIME', 'APP_MODE=DAILY_SIMPLE', false],
    [null, 'APP_MODE=ONE_TIME', false],
  ])('%j has %s: %s', (notes, flag, expected) => {
    expect(hasFlag(notes, flag)).toBe(expected);
  });

  it.each([
    ['ANCIEN_CONTRAT_CAHIER|DEPART=2023-05-02', '2023-05-02'],
    ['DEPART=2023-5-2', ''],
    ['NOTE=parti le DEPART=2024-03-04', '2024-03-04'],
    ['DEPART=|NOTE=DEPART=2024-01-09', '2024-01-09'],
    [null, ''],
  ])('DEPART date of %j is %j', (notes, expected) => {
    expect(departDate(notes)).toBe(expected);
  });

  it.each([
    ['APP_MODE=DAILY_SIMPLE|PANNE=A_LA_CHARGE_DU_CLIENT;MIN=5000;MAX=TOUS|NOTE=casque', 'A_LA_CHARGE_DU_CLIENT;MIN=5000;MAX=TOUS'],
    ['APP_MODE=DAILY_SIMPLE|PANNE=A_REMBOURSER_AUX_VERSEMENTS;TOTAL=0;JOUR=0;TARIF_LOCATION=0', 'A_REMBOURSER_AUX_VERSEMENTS;TOTAL=0;JOUR=0;TARIF_LOCATION=0'],
    ['APP_MODE=DAILY_SIMPLE', '—'],
    ['PANNE=', ''],
    [null, '—'],
  ])('breakdown clause of %j is %j', (notes, expected) => {
    expect(breakdownClause(notes)).toBe(expected);
  });
});
