import { DEPOSIT_KINDS, DOCUMENT_KIND, isDepositKind, type Deposit } from '../../calc/depositKinds';
import { formatAmount } from '../../calc/format';
import { nowStamp } from '../clock';
import { nextId } from '../idCounters';
import { bodyText, findById, indexById, numberOf, wholeNumber, type StoredRecord } from '../recordValues';
import type { StoreDocument } from '../storeDocument';
import { DOSSIER_NOT_FOUND } from './dossierRoutes';
import { calendarDay } from './reportPeriod';
import { answered, refused, type RouteAnswer, type RouteCall } from './routeCall';

/** Deposits ("cautions") held on dossiers, answered as the core answers them: never a payment. */

export const UNKNOWN_KIND = 'Type de caution inconnu.';
export const INVALID_DEPOSIT_DATE = 'Date de caution invalide.';
export const INVALID_DEPOSIT_AMOUNT = 'Montant de caution invalide.';
export const MISSING_DOCUMENT = 'Indiquez le document laissé en caution.';
export const DEPOSIT_NOT_FOUND = 'Caution introuvable.';
export const ALREADY_RETURNED = 'Cette caution a déjà été rendue.';
export const INVALID_RETURN_DATE = 'Date de restitution invalide.';
export const RETURN_BEFORE_DEPOSIT = 'La date de restitution précède la date de la caution.';
export const MISSING_REASON = 'Indiquez la raison de la retenue.';

export function sumsMessage(amount: number): string {
  return `Le montant rendu et le montant retenu doivent faire ${formatAmount(amount)}.`;
}

const textOrNull = (value: unknown): string | null => (typeof value === 'string' ? value : null);

/** A stored deposit as the core's record writes it, members in name order. */
export function depositRecord(deposit: StoredRecord): Deposit {
  return {
    amount: numberOf(deposit.amount),
    created_at: textOrNull(deposit.created_at),
    deposit_date: typeof deposit.deposit_date === 'string' ? deposit.deposit_date : '',
    document: textOrNull(deposit.document),
    id: Number(deposit.id),
    kept_amount: numberOf(deposit.kept_amount),
    kept_reason: textOrNull(deposit.kept_reason),
    kind: typeof deposit.kind === 'string' ? deposit.kind : '',
    note: textOrNull(deposit.note),
    reference: textOrNull(deposit.reference),
    rental_id: typeof deposit.rental_id === 'number' && Number.isInteger(deposit.rental_id) ? deposit.rental_id : null,
    returned_amount: numberOf(deposit.returned_amount),
    returned_at: textOrNull(deposit.returned_at),
    returned_date: textOrNull(deposit.returned_date),
  };
}

/** Oldest first: by deposit date, then in the order taken. */
function oldestFirst(a: StoredRecord, b: StoredRecord): number {
  const first = String(a.deposit_date ?? '');
  const second = String(b.deposit_date ?? '');
  return first < second ? -1 : first > second ? 1 : numberOf(a.id) - numberOf(b.id);
}

export function isHeld(deposit: StoredRecord): boolean {
  return typeof deposit.returned_date !== 'string';
}

/** Dossier id → the amount of its deposits not given back. */
export function heldAmounts(document: StoreDocument): Map<number, number> {
  const held = new Map<number, number>();
  for (const deposit of document.rental_deposits) {
    if (!isHeld(deposit) || typeof deposit.rental_id !== 'number') continue;
    held.set(deposit.rental_id, (held.get(deposit.rental_id) ?? 0) + numberOf(deposit.amount));
  }
  return held;
}

/** POST /api/rentals/{id}/deposits. */
export function takeDeposit(call: RouteCall): RouteAnswer {
  const { body, document, id } = call;
  if (!findById(document.rentals, id)) return refused(404, DOSSIER_NOT_FOUND);
  const kind = bodyText(body, 'kind');
  if (!isDepositKind(kind)) return refused(400, UNKNOWN_KIND);
  const date = bodyText(body, 'date');
  if (!calendarDay(date)) return refused(400, INVALID_DEPOSIT_DATE);
  const left = bodyText(body, 'document');
  let amount = wholeNumber(body, 'amount');
  if (kind === DOCUMENT_KIND) {
    if (left === '') return refused(400, MISSING_DOCUMENT);
    amount = 0;
  } else if (amount <= 0) {
    return refused(400, INVALID_DEPOSIT_AMOUNT);
  }
  const depositId = nextId(document, 'rental_deposits');
  document.rental_deposits.push({
    id: depositId,
    rental_id: id,
    kind,
    amount,
    reference: bodyText(body, 'reference'),
    document: left,
    deposit_date: date,
    note: bodyText(body, 'note'),
    returned_date: null,
    returned_amount: 0,
    kept_amount: 0,
    kept_reason: null,
    created_at: nowStamp(),
    returned_at: null,
  });
  return answered({ id: depositId });
}

/** GET /api/rentals/{id}/deposits. */
export function listDossierDeposits(call: RouteCall): RouteAnswer {
  const { document, id } = call;
  if (!findById(document.rentals, id)) return refused(404, DOSSIER_NOT_FOUND);
  return answered(document.rental_deposits.filter((deposit) => deposit.rental_id === id).sort(oldestFirst).map(depositRecord));
}

/** The refusal of a return, or null when it may be written. */
function returnRefusal(deposit: StoredRecord, date: string, returned: number, kept: number, reason: string): RouteAnswer | null {
  if (!calendarDay(date)) return refused(400, INVALID_RETURN_DATE);
  if (date < String(deposit.deposit_date ?? '')) return refused(400, RETURN_BEFORE_DEPOSIT);
  const amount = numberOf(deposit.amount);
  if (returned < 0 || kept < 0 || returned > amount || kept !== amount - returned) return refused(400, sumsMessage(amount));
  if (kept > 0 && reason === '') return refused(400, MISSING_REASON);
  return null;
}

/** POST /api/deposits/{id}/return. */
export function returnDeposit(call: RouteCall): RouteAnswer {
  const { body, document, id } = call;
  const deposit = findById(document.rental_deposits, id);
  if (!deposit) return refused(404, DEPOSIT_NOT_FOUND);
  if (!isHeld(deposit)) return refused(409, ALREADY_RETURNED);
  const date = bodyText(body, 'date');
  const returned = wholeNumber(body, 'returned_amount');
  const kept = wholeNumber(body, 'kept_amount');
  const reason = bodyText(body, 'kept_reason');
  const refusal = returnRefusal(deposit, date, returned, kept, reason);
  if (refusal) return refusal;
  Object.assign(deposit, {
    returned_date: date,
    returned_amount: returned,
    kept_amount: kept,
    kept_reason: kept > 0 ? reason : null,
    returned_at: nowStamp(),
  });
  return answered({ deposit: depositRecord(deposit), success: true });
}

/** GET /api/deposits[?held=1]: the deposits with their dossier's name and type, and their sums per kind. */
export function listDeposits(call: RouteCall): RouteAnswer {
  const { document } = call;
  const heldOnly = call.query.value('held') === '1';
  const dossiers = indexById(document.rentals);
  const deposits = document.rental_deposits
    .filter((deposit) => !heldOnly || isHeld(deposit))
    .sort(oldestFirst)
    .map((deposit) => {
      const dossier = typeof deposit.rental_id === 'number' ? dossiers.get(deposit.rental_id) : undefined;
      return {
        ...depositRecord(deposit),
        rental_name: typeof dossier?.name === 'string' ? dossier.name : null,
        rental_type: typeof dossier?.type === 'string' ? dossier.type : null,
      };
    });
  const totals: Record<string, { amount: number; count: number }> = {};
  for (const kind of DEPOSIT_KINDS) totals[kind] = { amount: 0, count: 0 };
  for (const deposit of deposits) {
    if (!Object.hasOwn(totals, deposit.kind)) continue;
    const total = totals[deposit.kind];
    total.amount += deposit.amount;
    total.count += 1;
  }
  return answered({ deposits, totals });
}
