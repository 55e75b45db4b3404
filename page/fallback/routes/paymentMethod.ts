import { isPaymentMethod, UNKNOWN_METHOD_MESSAGE, type PaymentMethod } from '../../calc/paymentMethods';
import { cleanText, member } from '../recordValues';

/**
 * The mode and reference members of a payment body, read as the core reads
 * them: absent, null or blank is no mode; a known mode (trimmed) is kept;
 * anything else is refused. A reference is trimmed text, null when empty.
 */
export function requestedMethod(body: unknown): { method: PaymentMethod | null } | { refusal: string } {
  const value = member(body, 'payment_method');
  if (value === undefined || value === null) return { method: null };
  if (typeof value !== 'string') return { refusal: UNKNOWN_METHOD_MESSAGE };
  const method = value.trim();
  if (method === '') return { method: null };
  return isPaymentMethod(method) ? { method } : { refusal: UNKNOWN_METHOD_MESSAGE };
}

export function requestedReference(body: unknown): string | null {
  const value = member(body, 'payment_reference');
  const reference = typeof value === 'string' ? cleanText(value) : '';
  return reference === '' ? null : reference;
}

/** A stored mode as the core's lists read it: a known mode, else null. */
export function storedMethod(value: unknown): PaymentMethod | null {
  return isPaymentMethod(value) ? value : null;
}

/** A stored reference: non-empty text, else null. */
export function storedReference(value: unknown): string | null {
  return typeof value === 'string' && value.trim() !== '' ? value.trim() : null;
}
