import { describe, expect, it } from 'vitest';
import type { Dossier } from '../../calc/records';
import {
  ALL_DUES_NOTE,
  ALL_DUES_SENT_NOTE,
  entryForAllDues,
  entryForSimple,
  freshEntry,
  paymentToSend,
  shownFields,
  type PaymentEntry,
} from './paymentEntry';
import { remainingTiles } from './remainingTiles';

const dossier = (fields: Partial<Dossier> = {}): Dossier => ({ id: 4, name: 'RABE', notes: '', remaining_days: 21, remaining_amount: 164000, ...fields });
const entry = (fields: Partial<PaymentEntry> = {}): PaymentEntry => ({ amount: '', date: '2024-05-15', note: '', method: 'especes', reference: '', ...fields });
const CASH = { method: 'especes', reference: '' } as const;
const SENT_CASH = { payment_method: 'especes', payment_reference: null } as const;

describe('payment entry', () => {
  it('starts empty, dated today, in cash', () => {
    expect(freshEntry(new Date(2024, 4, 15, 10))).toEqual({ amount: '', date: '2024-05-15', note: '', method: 'especes', reference: '' });
  });

  it('"Tous les dus" takes the remaining amount and the all-dues note; the date stays', () => {
    const typed = entry({ amount: '5000', date: '2024-05-10', note: 'espèces' });
    expect(entryForAllDues(typed, dossier())).toEqual({ amount: '164000', date: '2024-05-10', note: ALL_DUES_NOTE, ...CASH });
    expect(entryForAllDues(typed, dossier({ remaining_amount: null })).amount).toBe('0');
  });

  it('"Paiement simple" after "Tous les dus" empties the amount but keeps the all-dues note', () => {
    const back = entryForSimple(entryForAllDues(entry({ date: '2024-05-10' }), dossier()));
    expect(back).toEqual({ amount: '', date: '2024-05-10', note: ALL_DUES_NOTE, ...CASH });
    expect(paymentToSend('simple', back, dossier())).toEqual({ amount: 0, date: '2024-05-10', note: ALL_DUES_NOTE, ...SENT_CASH });
  });

  it('shows, for all dues, the remaining amount and the all-dues note whatever the entry holds', () => {
    const typed = entry({ amount: '999', note: 'autre' });
    expect(shownFields('allDues', typed, dossier())).toEqual({ amount: '164000', note: ALL_DUES_NOTE });
    expect(shownFields('simple', typed, dossier())).toEqual({ amount: '999', note: 'autre' });
  });
});

describe('payment sent', () => {
  it.each([
    ['a typed amount', 'simple', entry({ amount: '36000', note: 'espèces' }), dossier(), { amount: 36000, note: 'espèces' }],
    ['an empty amount as 0', 'simple', entry(), dossier(), { amount: 0, note: '' }],
    ['a negative amount unchanged', 'simple', entry({ amount: '-5000' }), dossier(), { amount: -5000, note: '' }],
    ['a decimal amount', 'simple', entry({ amount: '1234.5' }), dossier(), { amount: 1234.5, note: '' }],
    ['all dues: the remaining amount, whatever was typed', 'allDues', entry({ amount: '999', note: 'autre' }), dossier(), { amount: 164000, note: ALL_DUES_SENT_NOTE }],
    ['all dues with nothing remaining: 0', 'allDues', entry({ amount: '0' }), dossier({ remaining_amount: 0 }), { amount: 0, note: ALL_DUES_SENT_NOTE }],
    ['all dues with no remaining amount known: 0', 'allDues', entry(), dossier({ remaining_amount: undefined }), { amount: 0, note: ALL_DUES_SENT_NOTE }],
  ] as const)('%s', (_case, kind, typed, target, expected) => {
    expect(paymentToSend(kind, typed, target)).toEqual({ date: typed.date, ...SENT_CASH, ...expected });
  });

  it.each([
    ['cash never carries a reference', entry({ method: 'especes', reference: '123' }), 'especes', null],
    ['MVola with its reference trimmed', entry({ method: 'mvola', reference: '  0123456789 ' }), 'mvola', '0123456789'],
    ['Orange Money without reference', entry({ method: 'orange_money', reference: '   ' }), 'orange_money', null],
    ['Airtel Money', entry({ method: 'airtel_money', reference: 'AM-1' }), 'airtel_money', 'AM-1'],
    ['a bank transfer', entry({ method: 'virement', reference: 'VIR 2024/05' }), 'virement', 'VIR 2024/05'],
    ['a cheque', entry({ method: 'cheque', reference: '0004512' }), 'cheque', '0004512'],
  ] as const)('%s', (_case, typed, method, reference) => {
    for (const kind of ['simple', 'allDues'] as const) {
      expect(paymentToSend(kind, typed, dossier())).toMatchObject({ payment_method: method, payment_reference: reference });
    }
  });
});

describe('remaining tiles', () => {
  it.each([
    ['a sale dossier', dossier(), ['Reste client jour: 21 j', 'Reste client montant: 164.000 Ar']],
    ['a dossier with nothing computed', dossier({ remaining_days: undefined, remaining_amount: null }), ['Reste client jour: 0 j', 'Reste client montant: 0 Ar']],
    ['a daily dossier', dossier({ notes: 'APP_MODE=DAILY_SIMPLE|DEPART=2024-05-01', remaining_days: 0, remaining_amount: 0 }), ['Reste client jour: —', 'Reste client montant: Long terme']],
  ])('%s', (_case, target, texts) => {
    expect(remainingTiles(target).map((tile) => tile.caption + tile.value)).toEqual(texts);
  });
});
