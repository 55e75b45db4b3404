import { numberOr0 } from '../../calc/records';

export const PAYMENT_FAILED = 'Erreur lors du versement.';
export const PAYMENT_RECORDED = 'Paiement enregistré.';
export const PAYMENT_RECORDED_AND_CLOSED = 'Paiement enregistré et contrat clôturé automatiquement.';

interface PaymentAnswer {
  message?: unknown;
  remaining_amount?: unknown;
}

/** The core's own wording when it gives one; otherwise whether the contract is now paid off. */
export function paymentRecordedMessage(answer: PaymentAnswer | null): string {
  const body = answer ?? {};
  if (typeof body.message === 'string' && body.message !== '') return body.message;
  return numberOr0(body.remaining_amount) <= 0 ? PAYMENT_RECORDED_AND_CLOSED : PAYMENT_RECORDED;
}
