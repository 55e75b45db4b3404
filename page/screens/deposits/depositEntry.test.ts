import { describe, expect, it } from 'vitest';
import type { Deposit } from '../../calc/depositKinds';
import { buildDepositReceipt, buildReturnReceipt } from '../../receipt/depositReceiptDocument';
import { emptyAgencyIdentity } from '../../modes/agencyIdentity';
import { depositBody, fullReturn, hasDeposit, keptOf, NO_DEPOSIT, returnBody, withReturned } from './depositEntry';

const DEPOSIT: Deposit = {
  id: 3, rental_id: 1, kind: 'especes', amount: 50000, reference: '', document: '', deposit_date: '2026-03-02', note: '',
  returned_date: null, returned_amount: 0, kept_amount: 0, kept_reason: null, created_at: null, returned_at: null,
};

describe('a deposit as typed', () => {
  it('sends money with its amount and a document with none, whatever was typed before the kind changed', () => {
    expect(hasDeposit(NO_DEPOSIT)).toBe(false);
    expect(depositBody({ kind: 'mvola', amount: ' 30000 ', document: 'CIN', reference: 'MP1' }, '2026-03-02')).toEqual({
      kind: 'mvola', amount: 30000, reference: 'MP1', document: '', date: '2026-03-02', note: '',
    });
    expect(depositBody({ kind: 'document', amount: '30000', document: 'CIN originale', reference: '' }, '2026-03-02')).toMatchObject({ amount: 0, document: 'CIN originale' });
  });

  it('starts a return as the whole deposit given back, and keeps the rest when less is given back', () => {
    const start = fullReturn(DEPOSIT, '2026-03-05');
    expect(start).toEqual({ date: '2026-03-05', returned: '50000', kept: '0', reason: '' });
    const partial = withReturned(start, DEPOSIT, '40000');
    expect(partial.kept).toBe('10000');
    expect(keptOf(partial)).toBe(10000);
    // A returned amount beyond the deposit leaves the kept one as it was: the core refuses the sum.
    expect(withReturned(partial, DEPOSIT, '60000').kept).toBe('10000');
    expect(returnBody({ ...partial, reason: 'Rétroviseur cassé' })).toEqual({
      date: '2026-03-05', returned_amount: 40000, kept_amount: 10000, kept_reason: 'Rétroviseur cassé',
    });
  });
});

describe('the deposit receipts', () => {
  const agency = { ...emptyAgencyIdentity(), raison_sociale: 'VORA' };
  it('print the deposit received, then what was given back, kept and why, every stored text escaped', () => {
    const received = buildDepositReceipt({ deposit: { ...DEPOSIT, note: '<b>tiroir</b>' }, clientName: 'Rabe <x>', vehicle: 'Honda', agency, today: '2026-03-02' });
    expect(received).toContain('REÇU DE CAUTION');
    expect(received).toContain('Caution reçue<b>50.000 Ar</b>');
    expect(received).toContain('Rabe &lt;x&gt;');
    expect(received).not.toContain('<b>tiroir</b>');
    const returned = buildReturnReceipt({
      deposit: { ...DEPOSIT, returned_date: '2026-03-05', returned_amount: 40000, kept_amount: 10000, kept_reason: 'Rétroviseur cassé' },
      clientName: 'Rabe', vehicle: 'Honda', agency, today: '2026-03-05',
    });
    expect(returned).toContain('RESTITUTION DE CAUTION');
    expect(returned).toContain('Montant rendu<b>40.000 Ar</b>');
    expect(returned).toContain('<span class="value">10.000 Ar</span>');
    expect(returned).toContain('Rétroviseur cassé');
    const card = buildReturnReceipt({ deposit: { ...DEPOSIT, kind: 'document', amount: 0, document: 'CIN originale', returned_date: '2026-03-05' }, clientName: 'Rabe', vehicle: 'Honda', agency, today: '2026-03-05' });
    expect(card).toContain('Document rendu');
    expect(card).not.toContain('Montant retenu');
  });
});
