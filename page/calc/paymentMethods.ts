/**
 * The modes of payment the agency takes, as the core stores them, with the
 * names the screens show. A payment without a mode (recorded before modes
 * existed, or by a caller that gave none) is "Non précisé", never cash.
 */

export const PAYMENT_METHODS = ['especes', 'mvola', 'orange_money', 'airtel_money', 'virement', 'cheque'] as const;

export type PaymentMethod = (typeof PAYMENT_METHODS)[number];

/** The key of the group of payments without a mode, in the cash report's sums per mode. */
export const UNSPECIFIED_METHOD = 'non_precise';

export const CASH_METHOD: PaymentMethod = 'especes';

export const UNKNOWN_METHOD_MESSAGE = 'Mode de paiement inconnu.';

const LABELS: Record<PaymentMethod, string> = {
  especes: 'Espèces',
  mvola: 'MVola',
  orange_money: 'Orange Money',
  airtel_money: 'Airtel Money',
  virement: 'Virement bancaire',
  cheque: 'Chèque',
};

export const UNSPECIFIED_LABEL = 'Non précisé';

export function isPaymentMethod(value: unknown): value is PaymentMethod {
  return typeof value === 'string' && (PAYMENT_METHODS as readonly string[]).includes(value);
}

/** The name shown for a stored mode; anything that is no known mode is "Non précisé". */
export function paymentMethodLabel(method: unknown): string {
  return isPaymentMethod(method) ? LABELS[method] : UNSPECIFIED_LABEL;
}

/** The mode with its reference, as the journal and the receipt write it: "MVola — Réf. 0123". */
export function paymentMethodText(method: unknown, reference: unknown): string {
  const label = paymentMethodLabel(method);
  return typeof reference === 'string' && reference !== '' ? `${label} — Réf. ${reference}` : label;
}

/** Cash needs no reference; every other mode may carry one. */
export function takesReference(method: PaymentMethod): boolean {
  return method !== CASH_METHOD;
}
