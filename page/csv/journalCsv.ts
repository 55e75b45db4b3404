import { formatDate } from '../calc/format';
import type { CashReport } from '../dialogs/cashJournal/cashReport';
import { journalLines, journalMethodTotals, journalTotals, paymentCountText } from '../dialogs/cashJournal/journalLines';
import { wholeAmount, type CsvCell } from './csvText';

const HEADER = ['Date', 'Heure', 'Client', 'Matériel', 'Mode', 'Type', 'Montant', 'Note', 'Mode de paiement', 'Référence'];

/**
 * The journal of the period: one line per payment, then a total line per
 * mode and one for all modes, which also counts the payments, then a total
 * line per mode of payment.
 */
export function journalCsvRows(report: CashReport): CsvCell[][] {
  const payments = journalLines(report).map((line) => [
    formatDate(line.date),
    line.hour,
    line.client,
    line.vehicle,
    line.modeTitle,
    line.typeLabel,
    wholeAmount(line.amount),
    line.note,
    line.methodLabel,
    line.reference,
  ]);
  const totals = journalTotals(report).map(({ key, title, amount }) =>
    key === 'all' ? ['Total', '', '', '', 'Tous les modes', paymentCountText(report.count), wholeAmount(amount), '', '', ''] : ['Total', '', '', '', title, '', wholeAmount(amount), '', '', ''],
  );
  const methodTotals = journalMethodTotals(report).map(({ title, amount }) => ['Total', '', '', '', '', '', wholeAmount(amount), '', title, '']);
  return [HEADER, ...payments, ...totals, ...methodTotals];
}

export function journalFileName(from: string, to: string): string {
  return `JOURNAL_CAISSE_${from}_${to}.csv`;
}
