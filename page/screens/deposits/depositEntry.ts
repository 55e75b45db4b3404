import { DOCUMENT_KIND, type Deposit, type DepositKind } from '../../calc/depositKinds';

/** A deposit as typed in the dossier form's "Caution" block or in the deposit dialog. */
export interface DepositEntry {
  kind: DepositKind | '';
  amount: string;
  document: string;
  reference: string;
}

export const NO_DEPOSIT: DepositEntry = { kind: '', amount: '', document: '', reference: '' };

/** A return as typed: both amounts and the reason. */
export interface ReturnEntry {
  date: string;
  returned: string;
  kept: string;
  reason: string;
}

export const DEPOSIT_SAVE_FAILED = 'Erreur lors de l’enregistrement de la caution.';
export const RETURN_SAVE_FAILED = 'Erreur lors de la restitution de la caution.';
export const DEPOSITS_READ_FAILED = 'Lecture des cautions impossible.';

/** True when the block holds a deposit to record (a kind is chosen). */
export function hasDeposit(entry: DepositEntry): boolean {
  return entry.kind !== '';
}

/** The body of POST /api/rentals/{id}/deposits; the core checks it and answers its refusals. */
export function depositBody(entry: DepositEntry, date: string, note = ''): Record<string, unknown> {
  const money = entry.kind !== DOCUMENT_KIND;
  return {
    kind: entry.kind,
    amount: money ? Number(entry.amount.trim() || 0) : 0,
    reference: entry.reference,
    document: money ? '' : entry.document,
    date,
    note,
  };
}

/** A return starts as the whole deposit given back, on the day given. */
export function fullReturn(deposit: Deposit, date: string): ReturnEntry {
  return { date, returned: String(deposit.amount), kept: '0', reason: '' };
}

function whole(text: string): number {
  const value = Number(text.trim() || 0);
  return Number.isFinite(value) ? value : Number.NaN;
}

/** What the agency keeps as typed: a whole number, NaN when the text is none. */
export function keptOf(entry: ReturnEntry): number {
  return whole(entry.kept);
}

/** The return changes the kept amount to make up the deposit when the returned one is typed. */
export function withReturned(entry: ReturnEntry, deposit: Deposit, returned: string): ReturnEntry {
  const given = whole(returned);
  return { ...entry, returned, kept: Number.isFinite(given) && given >= 0 && given <= deposit.amount ? String(deposit.amount - given) : entry.kept };
}

/** The body of POST /api/deposits/{id}/return. */
export function returnBody(entry: ReturnEntry): Record<string, unknown> {
  return { date: entry.date, returned_amount: whole(entry.returned), kept_amount: whole(entry.kept), kept_reason: entry.reason };
}
