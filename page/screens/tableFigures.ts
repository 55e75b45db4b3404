import { duesDisplay, oneTimeDue, rowStatus, type DossierDues, type RowStatus } from '../calc/dues';
import { numberOr0, type Dossier } from '../calc/records';
import type { ModeKey } from '../modes/modeTable';

/** What one row of the dossier table shows beyond the dossier's own fields. */
export interface RowFigures {
  dossier: Dossier;
  dues: DossierDues;
  status: RowStatus;
  dueLabels: { days: string; amount: string };
  paidToday: number;
}

export interface TableTotals {
  retardDays: number;
  unpaidAmount: number;
  paidToday: number;
  remainingDays: number;
  remainingAmount: number;
  montantRetard: number;
}

/** One-time contracts show nothing due before their end date. */
function dueLabelsOf(dossier: Dossier, dues: DossierDues, mode: ModeKey, today: string) {
  if (mode === 'onetime' && !oneTimeDue(dossier, today)) return { days: '0 j', amount: 'À la fin' };
  return { days: dues.jourRetardLabel, amount: dues.montantAPayerLabel };
}

/** The payments of the day come with the dossier list (`paid_today`); 0 when absent. */
export function rowFigures(dossier: Dossier, mode: ModeKey, today: string): RowFigures {
  const dues = duesDisplay(dossier);
  return {
    dossier,
    dues,
    status: rowStatus(dues.retardDays, dossier.is_completed),
    dueLabels: dueLabelsOf(dossier, dues, mode, today),
    paidToday: numberOr0(dossier.paid_today),
  };
}

export function tableTotals(rows: readonly RowFigures[]): TableTotals {
  const sum = (pick: (row: RowFigures) => unknown) => rows.reduce((total, row) => total + numberOr0(pick(row)), 0);
  return {
    retardDays: sum((row) => row.dues.retardDays),
    unpaidAmount: sum((row) => row.dossier.unpaid_amount),
    paidToday: sum((row) => row.paidToday),
    remainingDays: sum((row) => row.dossier.remaining_days),
    remainingAmount: sum((row) => row.dossier.remaining_amount),
    montantRetard: sum((row) => row.dues.montantRetard),
  };
}
