import { depositLines, depositTotals } from './depositCash';
import { PAYMENT_METHODS, UNSPECIFIED_METHOD } from '../../calc/paymentMethods';
import { numberOf, textOf, type StoredRecord } from '../recordValues';
import { storedMethod } from './paymentMethod';
import { periodDays, readReportPeriod, type ReportPeriod } from './reportPeriod';
import { answered, refused, type RouteAnswer, type RouteCall } from './routeCall';
import { PAYMENT_TYPES } from '../../calc/records';

/**
 * GET /api/reports/cash?from=YYYY-MM-DD&to=YYYY-MM-DD: the payments of the
 * period with their totals per day and per mode, as the desktop core answers
 * it. A payment is a "versement" or "paiement_capitaux" movement whose date's
 * first ten characters lie within the period; its mode comes from its own
 * rental_type, so that a payment of a deleted dossier still counts. The sums
 * are made as the core makes them: each movement date's payments added in id
 * order, then the dates added up in date order.
 */

type Mode = 'daily' | 'onetime' | 'sale';

interface ModeSums {
  all: number;
  daily: number;
  onetime: number;
  sale: number;
}

interface Payment {
  amount: number;
  brand: string;
  client_name: string;
  created_at: string;
  id: number;
  mode: Mode;
  movement_date: string;
  note: string;
  payment_method: string | null;
  payment_reference: string | null;
  rental_id: number | null;
  rental_type: string;
  type: string;
}

interface DayFigures {
  count: number;
  date: string;
  total: number;
}

const DATE_LENGTH = 10;

export function paymentMode(rentalType: string): Mode {
  if (rentalType === 'daily_simple') return 'daily';
  return rentalType.startsWith('one_time_') ? 'onetime' : 'sale';
}

function isPaymentOf(movement: StoredRecord, period: ReportPeriod): boolean {
  const day = textOf(movement.movement_date).slice(0, DATE_LENGTH);
  return PAYMENT_TYPES.has(textOf(movement.type)) && day >= period.from && day <= period.to;
}

function byDateThenId(a: StoredRecord, b: StoredRecord): number {
  const dateA = textOf(a.movement_date);
  const dateB = textOf(b.movement_date);
  if (dateA !== dateB) return dateA < dateB ? -1 : 1;
  return numberOf(a.id) - numberOf(b.id);
}

function isGivenId(value: unknown): boolean {
  return value !== undefined && value !== null;
}

function paymentOf(movement: StoredRecord, brands: ReadonlyMap<number, string>): Payment {
  const rentalType = textOf(movement.rental_type);
  const rentalId = isGivenId(movement.rental_id) ? Number(movement.rental_id) : null;
  return {
    amount: numberOf(movement.amount),
    brand: rentalId === null ? '' : (brands.get(rentalId) ?? ''),
    client_name: textOf(movement.client_name),
    created_at: textOf(movement.created_at),
    id: Number(movement.id),
    mode: paymentMode(rentalType),
    movement_date: textOf(movement.movement_date),
    note: textOf(movement.note),
    payment_method: typeof movement.payment_method === 'string' ? movement.payment_method : null,
    payment_reference: typeof movement.payment_reference === 'string' ? movement.payment_reference : null,
    rental_id: rentalId,
    rental_type: rentalType,
    type: textOf(movement.type),
  };
}

function dossierBrands(dossiers: readonly StoredRecord[]): Map<number, string> {
  const brands = new Map<number, string>();
  for (const dossier of dossiers) if (!brands.has(Number(dossier.id))) brands.set(Number(dossier.id), textOf(dossier.brand));
  return brands;
}

interface DateGroup {
  movementDate: string;
  count: number;
  sums: ModeSums;
}

const noSums = (): ModeSums => ({ all: 0, daily: 0, onetime: 0, sale: 0 });

/** The payments, already in date then id order, grouped by movement date. */
function dateGroups(payments: readonly Payment[]): DateGroup[] {
  const groups: DateGroup[] = [];
  for (const payment of payments) {
    let group = groups[groups.length - 1];
    if (!group || group.movementDate !== payment.movement_date) {
      group = { movementDate: payment.movement_date, count: 0, sums: noSums() };
      groups.push(group);
    }
    group.count += 1;
    group.sums.all += payment.amount;
    group.sums[payment.mode] += payment.amount;
  }
  return groups;
}

function cashFigures(period: ReportPeriod, groups: readonly DateGroup[]) {
  const days: DayFigures[] = periodDays(period).map((date) => ({ count: 0, date, total: 0 }));
  const byDate = new Map(days.map((day) => [day.date, day]));
  const totals = noSums();
  let count = 0;
  for (const group of groups) {
    count += group.count;
    totals.all += group.sums.all;
    totals.daily += group.sums.daily;
    totals.onetime += group.sums.onetime;
    totals.sale += group.sums.sale;
    const day = byDate.get(group.movementDate.slice(0, DATE_LENGTH));
    if (day) {
      day.count += group.count;
      day.total += group.sums.all;
    }
  }
  return { count, days, totals };
}

/** The sums per mode of payment, every mode a key, payments without a known mode under "non_precise". */
function methodTotals(payments: readonly Payment[]): Record<string, number> {
  const keys = [...PAYMENT_METHODS, UNSPECIFIED_METHOD].sort();
  const totals: Record<string, number> = Object.fromEntries(keys.map((key) => [key, 0]));
  // Summed per stored mode first, as the core's grouped query does.
  const groups = new Map<string | null, number>();
  for (const payment of payments) groups.set(payment.payment_method, (groups.get(payment.payment_method) ?? 0) + payment.amount);
  for (const [method, sum] of groups) totals[storedMethod(method) ?? UNSPECIFIED_METHOD] += sum;
  return totals;
}

export function cashReport(call: RouteCall): RouteAnswer {
  const period = readReportPeriod(call.query);
  if ('refusal' in period) return refused(400, period.refusal);
  const brands = dossierBrands(call.document.rentals);
  const payments = call.document.rental_movements
    .filter((movement) => isPaymentOf(movement, period))
    .sort(byDateThenId)
    .map((movement) => paymentOf(movement, brands));
  const { count, days, totals } = cashFigures(period, dateGroups(payments));
  const deposits = depositLines(call.document.rental_deposits, period.from, period.to);
  return answered({
    count, days, deposit_totals: depositTotals(deposits), deposits, from: period.from, method_totals: methodTotals(payments), payments, to: period.to, totals,
  });
}
