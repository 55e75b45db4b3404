import { formatDate } from '../../calc/format';
import { CASH_METHOD, PAYMENT_METHODS, paymentMethodLabel, paymentMethodText, UNSPECIFIED_LABEL, UNSPECIFIED_METHOD } from '../../calc/paymentMethods';
import { modeByKey } from '../../modes/modeTable';
import { movementTypeLabel } from '../../screens/history/historyColumns';
import { REPORT_MODES, type CashPayment, type CashReport, type ReportMode } from './cashReport';

/** One payment of the journal, in the words the journal shows. */
export interface JournalLine {
  id: number;
  /** YYYY-MM-DD, the payment's date. */
  date: string;
  /** HH:MM of its recording, empty when it was recorded on another day than its date. */
  hour: string;
  client: string;
  vehicle: string;
  modeTitle: string;
  typeLabel: string;
  amount: number;
  note: string;
  /** "MVola — Réf. 0123", "Espèces", "Non précisé". */
  methodText: string;
  /** The mode alone and the reference alone, for the CSV export. */
  methodLabel: string;
  reference: string;
}

/** The hour the payment was recorded, when that happened on the payment's own date. */
export function paymentHour({ created_at, movement_date }: Pick<CashPayment, 'created_at' | 'movement_date'>): string {
  const match = /^(\d{4}-\d{2}-\d{2})[ T](\d{2}:\d{2})/.exec(created_at);
  return match && match[1] === movement_date ? match[2] : '';
}

export function modeTitle(mode: ReportMode): string {
  return modeByKey(mode).title;
}

export function journalLines(report: CashReport): JournalLine[] {
  return report.payments.map((payment) => ({
    id: payment.id,
    date: payment.movement_date,
    hour: paymentHour(payment),
    client: payment.client_name,
    vehicle: payment.brand,
    modeTitle: modeTitle(payment.mode),
    typeLabel: movementTypeLabel(payment.type),
    amount: payment.amount,
    note: payment.note,
    methodText: paymentMethodText(payment.payment_method, payment.payment_reference),
    methodLabel: paymentMethodLabel(payment.payment_method),
    reference: payment.payment_reference ?? '',
  }));
}

/** The lines of each day that has any, in date order. */
export function linesByDay(lines: readonly JournalLine[]): { date: string; lines: JournalLine[] }[] {
  const days: { date: string; lines: JournalLine[] }[] = [];
  for (const line of lines) {
    const last = days[days.length - 1];
    if (last && last.date === line.date) last.lines.push(line);
    else days.push({ date: line.date, lines: [line] });
  }
  return days;
}

/** The totals of the journal: one per mode, in the order of the home screen, then all of them. */
export function journalTotals(report: CashReport): { key: ReportMode | 'all'; title: string; amount: number }[] {
  return [
    ...REPORT_MODES.map((mode) => ({ key: mode, title: modeTitle(mode), amount: report.totals[mode] })),
    { key: 'all' as const, title: 'Total', amount: report.totals.all },
  ];
}

/**
 * The totals per mode of payment: cash always, every other mode and the
 * payments without mode when the period has any.
 */
export function journalMethodTotals(report: CashReport): { key: string; title: string; amount: number }[] {
  const amountOf = (key: string) => report.method_totals[key] ?? 0;
  const modes = PAYMENT_METHODS.map((method) => ({ key: method as string, title: paymentMethodLabel(method), amount: amountOf(method) }));
  return [...modes, { key: UNSPECIFIED_METHOD, title: UNSPECIFIED_LABEL, amount: amountOf(UNSPECIFIED_METHOD) }].filter(
    (total) => total.key === CASH_METHOD || total.amount !== 0,
  );
}

export function paymentCountText(count: number): string {
  return `${count} versement(s)`;
}

/** "Du 16/04/2024 au 15/05/2024", or the day alone. */
export function periodText(from: string, to: string): string {
  return from === to ? `Le ${formatDate(from)}` : `Du ${formatDate(from)} au ${formatDate(to)}`;
}
