import { PAYMENT_METHODS, paymentMethodLabel } from './paymentMethods';

/**
 * What a client leaves against a rental: money by one of the modes of payment,
 * or a document kept at the agency (worth nothing in the cash), as the core
 * stores them.
 */
export const DEPOSIT_KINDS = [...PAYMENT_METHODS, 'document'] as const;

export type DepositKind = (typeof DEPOSIT_KINDS)[number];

export const DOCUMENT_KIND: DepositKind = 'document';

export function isDepositKind(value: unknown): value is DepositKind {
  return typeof value === 'string' && (DEPOSIT_KINDS as readonly string[]).includes(value);
}

export function depositKindLabel(kind: string): string {
  if (kind === DOCUMENT_KIND) return 'Document';
  return paymentMethodLabel(kind);
}

/** A deposit as the core lists it. */
export interface Deposit {
  id: number;
  rental_id: number | null;
  kind: string;
  amount: number;
  reference: string | null;
  document: string | null;
  deposit_date: string;
  note: string | null;
  returned_date: string | null;
  returned_amount: number;
  kept_amount: number;
  kept_reason: string | null;
  created_at: string | null;
  returned_at: string | null;
  rental_name?: string | null;
  rental_type?: string | null;
}
