/** The modes a payment is counted in, from its own rental type. */
export type ReportMode = 'sale' | 'daily' | 'onetime';
export const REPORT_MODES: readonly ReportMode[] = ['sale', 'daily', 'onetime'];

export interface CashPayment {
  id: number;
  amount: number;
  /** The dossier's brand; empty when the dossier no longer exists. */
  brand: string;
  client_name: string;
  created_at: string;
  mode: ReportMode;
  movement_date: string;
  note: string;
  /** Null when the payment was recorded without a mode. */
  payment_method: string | null;
  payment_reference: string | null;
  rental_id: number | null;
  rental_type: string;
  type: string;
}

export interface CashDay {
  date: string;
  count: number;
  total: number;
}

/** The receipts of a period as the core's cash report gives them. */
export interface CashReport {
  from: string;
  to: string;
  count: number;
  /** One per day of the period, days without payment included. */
  days: CashDay[];
  /** By payment date, then by id. */
  payments: CashPayment[];
  totals: Record<ReportMode | 'all', number>;
  /** Per mode of payment, "non_precise" for the payments without one. */
  method_totals: Record<string, number>;
  /** The deposits' money per day and kind, apart from the receipts: received, given back, kept. */
  deposits: DepositDay[];
}

export interface DepositDay {
  date: string;
  kind: string;
  received: number;
  returned: number;
  kept: number;
}

export function cashReportPath(from: string, to: string): string {
  return `/native/reports/cash?from=${encodeURIComponent(from)}&to=${encodeURIComponent(to)}`;
}

type Fields = Record<string, unknown>;

const isObject = (value: unknown): value is Fields => typeof value === 'object' && value !== null && !Array.isArray(value);
const isNumber = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value);
const isText = (value: unknown): value is string => typeof value === 'string';
/** Stored texts may come back null; they read as empty text. */
const textOrNull = (value: unknown) => value === null || isText(value);

function isDay(value: unknown): value is CashDay {
  return isObject(value) && isText(value.date) && isNumber(value.count) && isNumber(value.total);
}

function isPayment(value: unknown): boolean {
  return (
    isObject(value) &&
    isNumber(value.id) &&
    isNumber(value.amount) &&
    REPORT_MODES.includes(value.mode as ReportMode) &&
    isText(value.movement_date) &&
    isText(value.type) &&
    (value.rental_id === null || isNumber(value.rental_id)) &&
    ['brand', 'client_name', 'created_at', 'note', 'rental_type'].every((key) => textOrNull(value[key])) &&
    ['payment_method', 'payment_reference'].every((key) => value[key] === undefined || textOrNull(value[key]))
  );
}

function asPayment(value: Fields): CashPayment {
  const text = (key: string) => (isText(value[key]) ? (value[key] as string) : '');
  return {
    id: value.id as number,
    amount: value.amount as number,
    brand: text('brand'),
    client_name: text('client_name'),
    created_at: text('created_at'),
    mode: value.mode as ReportMode,
    movement_date: value.movement_date as string,
    note: text('note'),
    payment_method: isText(value.payment_method) ? value.payment_method : null,
    payment_reference: isText(value.payment_reference) ? value.payment_reference : null,
    rental_id: value.rental_id as number | null,
    rental_type: text('rental_type'),
    type: value.type as string,
  };
}

function depositDaysOf(value: unknown): DepositDay[] {
  if (!Array.isArray(value)) return [];
  return value
    .filter((line): line is Fields => isObject(line) && isText(line.date) && isText(line.kind))
    .map((line) => ({
      date: line.date as string,
      kind: line.kind as string,
      received: isNumber(line.received) ? line.received : 0,
      returned: isNumber(line.returned) ? line.returned : 0,
      kept: isNumber(line.kept) ? line.kept : 0,
    }));
}

function methodTotalsOf(value: unknown): Record<string, number> {
  if (!isObject(value)) return {};
  return Object.fromEntries(Object.entries(value).filter((entry): entry is [string, number] => isNumber(entry[1])));
}

/** The report in an answer's body, or null when the body is not one the journal can show. */
export function readCashReport(data: unknown): CashReport | null {
  if (!isObject(data) || !isText(data.from) || !isText(data.to) || !isNumber(data.count)) return null;
  if (!Array.isArray(data.days) || !data.days.every(isDay)) return null;
  if (!Array.isArray(data.payments) || !data.payments.every(isPayment)) return null;
  const totals = data.totals;
  if (!isObject(totals) || ![...REPORT_MODES, 'all'].every((key) => isNumber(totals[key]))) return null;
  return {
    from: data.from,
    to: data.to,
    count: data.count,
    days: data.days.map(({ date, count, total }) => ({ date, count, total })),
    payments: (data.payments as Fields[]).map(asPayment),
    totals: { sale: totals.sale as number, daily: totals.daily as number, onetime: totals.onetime as number, all: totals.all as number },
    method_totals: methodTotalsOf(data.method_totals),
    deposits: depositDaysOf(data.deposits),
  };
}
