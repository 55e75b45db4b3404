import { todayDate } from '../calc/dates';
import { formatDate } from '../calc/format';
import { breakdownClause } from '../calc/notes';
import type { ModeKey } from '../modes/modeTable';
import type { RowFigures, TableTotals } from '../screens/tableFigures';
import { wholeAmount, type CsvCell } from './csvText';

export const NOT_DUE_YET = 'À la fin';

/** A date as the table shows it (dd/mm/yyyy), empty when there is none. */
function shownDate(text: string | null | undefined): string {
  return text ? formatDate(text) : '';
}

/**
 * What the dossier owes today, as figures: the days and amount due, or the
 * advance it holds. A one-time contract owes nothing before its end, which
 * the table says "À la fin".
 */
function dueCells(row: RowFigures): [CsvCell, CsvCell, CsvCell] {
  const advance = wholeAmount(row.dues.advanceAmount);
  if (row.dueLabels.amount === NOT_DUE_YET) return [0, NOT_DUE_YET, advance];
  if (advance > 0) return [0, 0, advance];
  return [row.dues.retardDays, wholeAmount(row.dues.montantRetard), 0];
}

const SALE_HEADER = [
  'Client',
  'Matériel',
  'Date début',
  'Date fin',
  'Jours contrat',
  'Tarif',
  'Jour à payer',
  'Montant à payer',
  'Avance',
  'Paiement effectué',
  'Reste client jours',
  'Reste client montant',
];

const DAILY_HEADER = ['Client', 'Matériel', 'Date début', 'Type long terme', 'Tarif', 'Jour à payer', 'Montant à payer', 'Avance', 'Paiement effectué', 'Achat / panne'];

function saleRow(row: RowFigures): CsvCell[] {
  const { dossier } = row;
  return [
    dossier.name,
    dossier.brand,
    shownDate(dossier.start_date),
    shownDate(dossier.end_date),
    dossier.contract_days ?? 0,
    wholeAmount(dossier.daily_rate),
    ...dueCells(row),
    wholeAmount(row.paidToday),
    dossier.remaining_days ?? 0,
    wholeAmount(dossier.remaining_amount),
  ];
}

function dailyRow(row: RowFigures): CsvCell[] {
  const { dossier } = row;
  const breakdown = breakdownClause(dossier.notes);
  return [
    dossier.name,
    dossier.brand,
    shownDate(dossier.start_date),
    'Sans date fin',
    wholeAmount(dossier.daily_rate),
    ...dueCells(row),
    wholeAmount(row.paidToday),
    breakdown === '—' ? '' : breakdown,
  ];
}

function saleTotals(totals: TableTotals): CsvCell[] {
  return ['Totaux', '', '', '', '', '', totals.retardDays, wholeAmount(totals.unpaidAmount), '', wholeAmount(totals.paidToday), totals.remainingDays, wholeAmount(totals.remainingAmount)];
}

function dailyTotals(totals: TableTotals): CsvCell[] {
  return ['Totaux', '', '', '', '', totals.retardDays, wholeAmount(totals.unpaidAmount), '', wholeAmount(totals.paidToday), ''];
}

/**
 * The dossier table as shown, one line per row and the totals line last.
 * A cell that holds two figures in the table (client and vehicle, days and
 * amount that remain) takes two columns; amounts are whole numbers.
 */
export function dossiersCsvRows(mode: ModeKey, rows: readonly RowFigures[], totals: TableTotals): CsvCell[][] {
  if (mode === 'daily') return [DAILY_HEADER, ...rows.map(dailyRow), dailyTotals(totals)];
  return [SALE_HEADER, ...rows.map(saleRow), saleTotals(totals)];
}

export function dossiersFileName(mode: ModeKey, now: Date = new Date()): string {
  return `DOSSIERS_${mode}_${todayDate(now)}.csv`;
}
