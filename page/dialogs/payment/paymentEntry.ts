import { todayDate } from '../../calc/dates';
import { DAILY_FLAG, hasFlag } from '../../calc/notes';
import { CASH_METHOD, takesReference, type PaymentMethod } from '../../calc/paymentMethods';
import { numberOr0, type Dossier } from '../../calc/records';

/** A simple payment of what the client brings, or the payment of everything the contract still owes. */
export type PaymentKind = 'simple' | 'allDues';

/** What the payment dialog holds while it is open. */
export interface PaymentEntry {
  amount: string;
  date: string;
  note: string;
  /** How the client paid; cash at each opening. */
  method: PaymentMethod;
  /** The operator's transaction number, the transfer or cheque number; not kept for cash. */
  reference: string;
}

/** The body of the payment request. */
export interface PaymentToSend {
  amount: number;
  date: string;
  note: string;
  payment_method: PaymentMethod;
  payment_reference: string | null;
}

/** Shown in the note field while all dues are paid; its words "tous les dus" mark such a payment. */
export const ALL_DUES_NOTE = 'Paiement anticipé de tous les dus restants';
/** Recorded with a payment of all dues. */
export const ALL_DUES_SENT_NOTE = 'Paiement anticipé de tous les dus restants — clôture automatique';

/** A daily dossier has no end: it only takes simple payments. */
export function isDailyDossier(dossier: Dossier): boolean {
  return hasFlag(dossier.notes, DAILY_FLAG);
}

export function freshEntry(now: Date = new Date()): PaymentEntry {
  return { amount: '', date: todayDate(now), note: '', method: CASH_METHOD, reference: '' };
}

function remainingAmount(dossier: Dossier): number {
  return numberOr0(dossier.remaining_amount);
}

/** "Paiement simple": the amount is typed afresh; date and note stay. */
export function entryForSimple(entry: PaymentEntry): PaymentEntry {
  return { ...entry, amount: '' };
}

/** "Tous les dus": the amount is what remains of the contract, with the all-dues note. */
export function entryForAllDues(entry: PaymentEntry, dossier: Dossier): PaymentEntry {
  return { ...entry, amount: String(remainingAmount(dossier)), note: ALL_DUES_NOTE };
}

/** What the amount and note fields show: for all dues, always the remaining amount and the all-dues note. */
export function shownFields(kind: PaymentKind, entry: PaymentEntry, dossier: Dossier): { amount: string; note: string } {
  if (kind === 'allDues') return { amount: String(remainingAmount(dossier)), note: ALL_DUES_NOTE };
  return { amount: entry.amount, note: entry.note };
}

function typedAmount(text: string): number {
  const amount = Number(text);
  return Number.isFinite(amount) ? amount : 0;
}

/** The reference sent with the payment: trimmed at both ends, none for cash or when left empty. */
export function sentReference(entry: PaymentEntry): string | null {
  const reference = entry.reference.trim();
  return takesReference(entry.method) && reference !== '' ? reference : null;
}

/** The request body: the core decides on the amount, whatever its sign. */
export function paymentToSend(kind: PaymentKind, entry: PaymentEntry, dossier: Dossier): PaymentToSend {
  const means = { payment_method: entry.method, payment_reference: sentReference(entry) };
  if (kind === 'allDues') return { amount: remainingAmount(dossier), date: entry.date, note: ALL_DUES_SENT_NOTE, ...means };
  return { amount: typedAmount(entry.amount), date: entry.date, note: entry.note, ...means };
}
