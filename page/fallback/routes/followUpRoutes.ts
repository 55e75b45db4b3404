import { parseDay } from '../../calc/calendarDay';
import { nowStamp, today } from '../clock';
import { nextId } from '../idCounters';
import { bodyText, findById, member, newestFirst, numberOf, textOf, withoutId, type StoredRecord } from '../recordValues';
import type { StoreDocument } from '../storeDocument';
import { paidBetween } from './arrearsFigures';
import { DOSSIER_NOT_FOUND } from './dossierRoutes';
import { answered, refused, SUCCESS, type RouteAnswer, type RouteCall } from './routeCall';

export const INVALID_DATE = 'Date invalide.';
export const UNKNOWN_CHANNEL = 'Canal inconnu.';
export const INVALID_PROMISE_DATE = 'Date de promesse invalide.';
export const INVALID_PROMISE_AMOUNT = 'Montant promis invalide.';
export const FOLLOW_UP_NOT_FOUND = 'Relance introuvable.';

const CHANNELS = new Set(['appel', 'visite', 'sms', 'autre']);

function given(body: unknown, name: string): boolean {
  const value = member(body, name);
  if (value === undefined || value === null) return false;
  return typeof value !== 'string' || value.trim() !== '';
}

/** A JSON number as it is, a text spelling a decimal number, else 0. */
function amountOf(value: unknown): number {
  if (typeof value === 'number') return value;
  if (typeof value === 'string' && /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/.test(value)) return Number(value);
  return 0;
}

type PromiseMembers = { promise_date: string | null; promise_amount: number | null };

function promiseOf(body: unknown, date: string): PromiseMembers | { refusal: string } {
  if (!given(body, 'promise_date') && !given(body, 'promise_amount')) return { promise_date: null, promise_amount: null };
  const day = bodyText(body, 'promise_date');
  if (parseDay(day) === null || day < date) return { refusal: INVALID_PROMISE_DATE };
  const amount = amountOf(member(body, 'promise_amount'));
  if (!(amount > 0) || !Number.isFinite(amount)) return { refusal: INVALID_PROMISE_AMOUNT };
  return { promise_date: day, promise_amount: amount };
}

/** The state of a follow-up's promise as of a day: null without a promise. */
export function promiseState(document: StoreDocument, followUp: StoredRecord, day: string): string | null {
  const promised = textOf(followUp.promise_date);
  if (promised === '') return null;
  const last = promised < day ? promised : day;
  const paid = paidBetween(document.rental_movements, Number(followUp.rental_id), textOf(followUp.date), last);
  if (paid >= numberOf(followUp.promise_amount)) return 'tenue';
  return day > promised ? 'non_tenue' : 'en_cours';
}

/** POST /api/rentals/{id}/follow-ups {date, channel, note, promise_date, promise_amount}. */
export function recordFollowUp(call: RouteCall): RouteAnswer {
  const { body, document } = call;
  if (!findById(document.rentals, call.id)) return refused(404, DOSSIER_NOT_FOUND);
  const date = bodyText(body, 'date');
  if (parseDay(date) === null) return refused(400, INVALID_DATE);
  const channel = bodyText(body, 'channel');
  if (!CHANNELS.has(channel)) return refused(400, UNKNOWN_CHANNEL);
  const promise = promiseOf(body, date);
  if ('refusal' in promise) return refused(400, promise.refusal);
  const id = nextId(document, 'rental_follow_ups');
  document.rental_follow_ups.push({
    id,
    rental_id: call.id,
    date,
    channel,
    note: bodyText(body, 'note'),
    ...promise,
    created_at: nowStamp(),
  });
  return answered({ id });
}

/** GET /api/rentals/{id}/follow-ups: newest first, each with its promise's state as of today. */
export function listFollowUps(call: RouteCall): RouteAnswer {
  const { document } = call;
  if (!findById(document.rentals, call.id)) return refused(404, DOSSIER_NOT_FOUND);
  const day = today();
  const list = document.rental_follow_ups
    .filter((followUp) => Number(followUp.rental_id) === call.id)
    .sort(newestFirst)
    .map((followUp) => ({ ...followUp, promise_state: promiseState(document, followUp, day) }));
  return answered(list);
}

/** DELETE /api/follow-ups/{id}. */
export function deleteFollowUp(call: RouteCall): RouteAnswer {
  const { document } = call;
  if (!findById(document.rental_follow_ups, call.id)) return refused(404, FOLLOW_UP_NOT_FOUND);
  document.rental_follow_ups = withoutId(document.rental_follow_ups, call.id);
  return SUCCESS;
}
