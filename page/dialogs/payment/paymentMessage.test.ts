import { describe, expect, it } from 'vitest';
import { paymentRecordedMessage } from './paymentMessage';

describe('message after a recorded payment', () => {
  it.each([
    ['the core’s message', { message: 'Paiement enregistré. Surplus / acompte : +4000 Ar.', remaining_amount: 164000 }, 'Paiement enregistré. Surplus / acompte : +4000 Ar.'],
    ['the core’s message, even once paid off', { message: 'Paiement enregistré. Aucun reste à payer pour aujourd’hui.', remaining_amount: 0 }, 'Paiement enregistré. Aucun reste à payer pour aujourd’hui.'],
    ['nothing remaining', { remaining_amount: 0 }, 'Paiement enregistré et contrat clôturé automatiquement.'],
    ['an overpaid contract', { remaining_amount: -500 }, 'Paiement enregistré et contrat clôturé automatiquement.'],
    ['1 remaining', { remaining_amount: 1 }, 'Paiement enregistré.'],
    ['no remaining amount', {}, 'Paiement enregistré et contrat clôturé automatiquement.'],
    ['an empty message', { message: '', remaining_amount: 1 }, 'Paiement enregistré.'],
    ['no body', null, 'Paiement enregistré et contrat clôturé automatiquement.'],
  ])('%s', (_case, answer, text) => {
    expect(paymentRecordedMessage(answer)).toBe(text);
  });
});
