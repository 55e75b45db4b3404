import { CASH_METHOD } from '../../calc/paymentMethods';
import { nowStamp } from '../clock';
import { nextId } from '../idCounters';
import { bodyText, cleanText, member, numberOf, textOf, type StoredRecord } from '../recordValues';
import type { StoreDocument } from '../storeDocument';
import { dayDeposits } from './depositCash';
import { calendarDay } from './reportPeriod';
import { answered, refused, type RouteAnswer, type RouteCall } from './routeCall';
import { PAYMENT_TYPES } from '../../calc/records';

export const INVALID_CLOSE_DATE = 'Date de clôture invalide.';
export const INVALID_COUNT = 'Montant compté invalide.';

/** The day's "especes" payments, added in id order as the core adds them. */
function cashPayments(document: StoreDocument, day: string): number {
  return document.rental_movements
    .filter((movement) => PAYMENT_TYPES.has(textOf(movement.type)) && movement.payment_method === CASH_METHOD
      && textOf(movement.movement_date).slice(0, 10) === day)
    .sort((a, b) => numberOf(a.id) - numberOf(b.id))
    .reduce((sum, movement) => sum + numberOf(movement.amount), 0);
}

/** The cash expected on a day: its cash payments, plus the cash deposits received, less those given back. */
function dayCash(document: StoreDocument, day: string) {
  const payments = cashPayments(document, day);
  const deposits = dayDeposits(document.rental_deposits, day, CASH_METHOD);
  return { payments, deposits, expected: payments + deposits.received - deposits.returned };
}

function closeRecord(close: StoredRecord): Record<string, unknown> {
  const counted = numberOf(close.counted);
  const expected = numberOf(close.expected);
  return {
    close_date: textOf(close.close_date),
    counted,
    created_at: typeof close.created_at === 'string' ? close.created_at : null,
    difference: counted - expected,
    expected,
    id: Number(close.id),
    note: typeof close.note === 'string' ? close.note : null,
  };
}

/** The day's closes newest first, the cash expected now, and whether the newest close is to be reviewed. */
function dayAnswer(document: StoreDocument, day: string): Record<string, unknown> {
  const closes = document.cash_closes
    .filter((close) => close.close_date === day)
    .sort((a, b) => numberOf(b.id) - numberOf(a.id))
    .map(closeRecord);
  const { payments, deposits, expected } = dayCash(document, day);
  return {
    cash_deposits_received: deposits.received,
    cash_deposits_returned: deposits.returned,
    cash_payments: payments,
    closes,
    date: day,
    expected,
    review: closes.length > 0 && closes[0].expected !== expected,
  };
}

/** GET /api/cash-closes?date=YYYY-MM-DD. */
export function listCashCloses(call: RouteCall): RouteAnswer {
  const day = call.query.value('date').trim();
  if (!calendarDay(day)) return refused(400, INVALID_CLOSE_DATE);
  return answered(dayAnswer(call.document, day));
}

/** A finite number, sent as a JSON number or as the text of one. */
function countedAmount(value: unknown): number | null {
  if (typeof value === 'number') return Number.isFinite(value) ? value : null;
  if (typeof value !== 'string' || value.trim() === '') return null;
  const number = Number(value.trim());
  return Number.isFinite(number) ? number : 0;
}

/** POST /api/cash-closes {date, counted, note}: a close of the day's cash with the cash expected now. */
export function recordCashClose(call: RouteCall): RouteAnswer {
  const { body, document } = call;
  const day = bodyText(body, 'date');
  if (!calendarDay(day)) return refused(400, INVALID_CLOSE_DATE);
  const counted = countedAmount(member(body, 'counted'));
  if (counted === null) return refused(400, INVALID_COUNT);
  const note = member(body, 'note');
  document.cash_closes.push({
    id: nextId(document, 'cash_closes'),
    close_date: day,
    counted,
    expected: dayCash(document, day).expected,
    note: typeof note === 'string' ? cleanText(note) : '',
    created_at: nowStamp(),
  });
  return answered({ ...dayAnswer(document, day), success: true });
}
