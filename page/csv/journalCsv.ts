import { formatDate } from '../calc/format';
import type { CashReport } from '../dialogs/cashJournal/cashReport';
import { journalLines, journalTotals, paymentCountText } from '../dialogs/cashJournal/journalLines';
import { wholeAmount, type CsvCell } from './csvText';

const HEADER = ['Date', 'Heure', 'Client', 'Matériel', 'Mode', 'Type', 'Montant', 'Note'];

/**
 * The journal of the period: one line per payment, then a total line per
 * mode and one for all modes, which also counts the payments.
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
  ]);
  const totals = journalTotals(report).map(({ key, title, amount }) =>
    key === 'all' ? ['Total', '', '', '', 'Tous les modes', paymentCountText(report.count), wholeAmount(amount), ''] : ['Total', '', '', '', title, '', wholeAmount(amount), ''],
  );
  return [HEADER, ...payments, ...totals];
}

export function journalFileName(from: string, to: string): string {
  return `JOURNAL_CAISSE_${from}_${to}.csv`;
}
