import { parseDay } from '../../calc/calendarDay';
import { DAILY_FLAG, hasFlag } from '../../calc/notes';
import { frenchNameCompare } from '../../modes/collation';
import { today } from '../clock';
import { indexById, newestFirst, numberOf, textOf, type StoredRecord } from '../recordValues';
import type { StoreDocument } from '../storeDocument';
import { arrearsFigures, bucketOf, isPaymentBetween, modeOf, type ArrearsFigures } from './arrearsFigures';
import { INVALID_DATE, promiseState } from './followUpRoutes';
import { answered, refused, type RouteAnswer, type RouteCall } from './routeCall';

export const UNKNOWN_MODE = 'Mode inconnu.';

const BUCKETS = ['1-7', '8-30', '31-60', '61+'] as const;
const MODES = new Set(['sale', 'daily', 'onetime']);

/** The dossiers' payments dated up to the day: their sums in id order and the last one recorded. */
function paymentsUpTo(document: StoreDocument, day: string): Map<number, { total: number; last: StoredRecord }> {
  const paid = new Map<number, { total: number; last: StoredRecord }>();
  const movements = document.rental_movements
    .filter((movement) => typeof movement.rental_id === 'number' && isPaymentBetween(movement, movement.rental_id, '', day))
    .sort((a, b) => numberOf(a.id) - numberOf(b.id));
  for (const movement of movements) {
    const id = Number(movement.rental_id);
    const sums = paid.get(id);
    if (sums) {
      sums.total += numberOf(movement.amount);
      sums.last = movement;
    } else {
      paid.set(id, { total: numberOf(movement.amount), last: movement });
    }
  }
  return paid;
}

/** Each dossier's newest follow-up that carries a promise; of two as new, the first recorded. */
function newestPromises(document: StoreDocument): Map<number, StoredRecord> {
  const newest = new Map<number, StoredRecord>();
  for (const followUp of document.rental_follow_ups) {
    if (textOf(followUp.promise_date) === '') continue;
    const dossierId = Number(followUp.rental_id);
    const known = newest.get(dossierId);
    if (!known || newestFirst(followUp, known) < 0) newest.set(dossierId, followUp);
  }
  return newest;
}

/** What the rows read besides the dossier, gathered once per listing. */
interface RowSources {
  document: StoreDocument;
  promises: Map<number, StoredRecord>;
  clients: Map<number, StoredRecord>;
}

function clientPhone(clients: Map<number, StoredRecord>, clientId: unknown): string {
  if (typeof clientId !== 'number') return '';
  const client = clients.get(clientId);
  return client ? textOf(client.phone) : '';
}

function arrearsRow({ document, promises, clients }: RowSources, dossier: StoredRecord, figures: ArrearsFigures, last: StoredRecord | undefined, day: string) {
  const id = Number(dossier.id);
  const promise = promises.get(id);
  return {
    amount_late: figures.amount_late,
    brand: textOf(dossier.brand),
    bucket: bucketOf(figures.days_late),
    client_id: typeof dossier.client_id === 'number' ? dossier.client_id : null,
    daily_rate: numberOf(dossier.daily_rate),
    days_late: figures.days_late,
    last_payment_amount: last ? numberOf(last.amount) : null,
    last_payment_date: last ? textOf(last.movement_date) : null,
    mode: modeOf(textOf(dossier.notes)),
    name: textOf(dossier.name),
    paid_until: figures.paid_until,
    phone: clientPhone(clients, dossier.client_id),
    promise: promise
      ? { amount: numberOf(promise.promise_amount), date: textOf(promise.promise_date), state: promiseState(document, promise, day) }
      : null,
    remaining_amount: figures.remaining_amount,
    rental_id: id,
    type: textOf(dossier.type),
  };
}

type Row = ReturnType<typeof arrearsRow>;

function summaryOf(open: { daily: boolean; figures: ArrearsFigures }[]) {
  const buckets = Object.fromEntries(BUCKETS.map((name) => [name, { amount_late: 0, count: 0 }]));
  let outstanding = 0;
  let beyond7 = 0;
  let beyond30 = 0;
  for (const { daily, figures } of open) {
    if (!daily) {
      outstanding += figures.remaining_amount;
      if (figures.days_late > 7) beyond7 += figures.remaining_amount;
      if (figures.days_late > 30) beyond30 += figures.remaining_amount;
    }
    if (figures.days_late < 1) continue;
    const bucket = buckets[bucketOf(figures.days_late)];
    bucket.count += 1;
    bucket.amount_late += figures.amount_late;
  }
  const part = (held: number) => (outstanding > 0 ? held / outstanding : 0);
  return { buckets, outstanding, par_30: part(beyond30), par_7: part(beyond7) };
}

/** GET /api/arrears?date=YYYY-MM-DD[&mode=…]: the late open dossiers as of the day, and the portfolio summary. */
export function listArrears(call: RouteCall): RouteAnswer {
  const asked = call.query.has('date') ? call.query.value('date').trim() : today();
  if (parseDay(asked) === null) return refused(400, INVALID_DATE);
  const mode = call.query.value('mode');
  if (mode !== '' && !MODES.has(mode)) return refused(400, UNKNOWN_MODE);
  const { document } = call;
  const paid = paymentsUpTo(document, asked);
  const sources: RowSources = { document, promises: newestPromises(document), clients: indexById(document.rental_clients) };
  const open: { daily: boolean; figures: ArrearsFigures }[] = [];
  const rows: Row[] = [];
  for (const dossier of document.rentals) {
    if (numberOf(dossier.is_completed) !== 0) continue;
    const notes = textOf(dossier.notes);
    if (mode !== '' && modeOf(notes) !== mode) continue;
    const sums = paid.get(Number(dossier.id));
    const figures = arrearsFigures(dossier, sums?.total ?? 0, asked);
    open.push({ daily: hasFlag(notes, DAILY_FLAG), figures });
    if (figures.days_late >= 1) rows.push(arrearsRow(sources, dossier, figures, sums?.last, asked));
  }
  rows.sort((a, b) => b.days_late - a.days_late || frenchNameCompare(a.name, b.name) || a.rental_id - b.rental_id);
  return answered({ date: asked, rows, summary: summaryOf(open) });
}
