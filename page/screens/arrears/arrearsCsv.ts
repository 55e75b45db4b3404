import { formatDate } from '../../calc/format';
import { wholeAmount, type CsvCell } from '../../csv/csvText';
import type { ArrearsRow } from './arrearsData';
import { promiseStateLabel } from './arrearsLabels';

const HEADER = ['Client', 'Téléphone', 'Matériel', 'Jours de retard', 'Montant en retard', 'Payé jusqu’au', 'Dernier versement', 'Montant du dernier versement', 'Reste à payer', 'Promesse', 'Montant promis', 'État de la promesse'];

/** The list as shown, one line per late dossier. */
export function arrearsCsvRows(rows: readonly ArrearsRow[]): CsvCell[][] {
  return [
    HEADER,
    ...rows.map((row) => [
      row.name,
      row.phone,
      row.brand,
      row.days_late,
      wholeAmount(row.amount_late),
      formatDate(row.paid_until),
      formatDate(row.last_payment_date),
      row.last_payment_amount === null ? '' : wholeAmount(row.last_payment_amount),
      wholeAmount(row.remaining_amount),
      row.promise ? formatDate(row.promise.date) : '',
      row.promise ? wholeAmount(row.promise.amount) : '',
      row.promise ? promiseStateLabel(row.promise.state) : '',
    ]),
  ];
}

export function arrearsFileName(mode: string, day: string): string {
  return `RETARDS_${mode}_${day}.csv`;
}
