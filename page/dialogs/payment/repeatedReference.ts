import { requestJson } from '../../bridge/readJson';
import { formatAmount, formatDate } from '../../calc/format';
import { paymentMethodLabel, type PaymentMethod } from '../../calc/paymentMethods';
import type { ConfirmationButtons } from '../messageCenter';

/** The earlier payment that carries the same reference for the same mode, as the core answers it. */
export interface EarlierPayment {
  amount: number;
  client_name: string;
  movement_date: string;
}

export const REPEATED_REFERENCE_BUTTONS: ConfirmationButtons = { yes: 'Enregistrer quand même', no: 'Corriger' };

export function repeatedReferenceQuestion(method: PaymentMethod, earlier: EarlierPayment): string {
  return `Cette référence ${paymentMethodLabel(method)} a déjà été enregistrée le ${formatDate(earlier.movement_date)} pour ${earlier.client_name} (${formatAmount(earlier.amount)}).`;
}

/**
 * Asks the core whether the reference was recorded before for this mode. A
 * lookup that fails stops nothing: the payment is then saved as typed.
 */
export async function findEarlierReference(method: PaymentMethod, reference: string): Promise<EarlierPayment | null> {
  try {
    const query = `method=${encodeURIComponent(method)}&reference=${encodeURIComponent(reference)}`;
    const answer = await requestJson<{ duplicate?: EarlierPayment | null }>(`/native/payment-references?${query}`);
    return answer.ok ? (answer.data?.duplicate ?? null) : null;
  } catch {
    return null;
  }
}
