import type { ModeKey } from '../../modes/modeTable';

export type ColumnKey =
  | 'client'
  | 'start'
  | 'end'
  | 'days'
  | 'rate'
  | 'dueDays'
  | 'dueAmount'
  | 'paidToday'
  | 'remaining'
  | 'breakdown'
  | 'actions';

export interface Column {
  key: ColumnKey;
  title: string;
  subtitle?: string;
}

const SALE_AND_ONE_TIME: Column[] = [
  { key: 'client', title: 'Client & matériel' },
  { key: 'start', title: 'Date début' },
  { key: 'end', title: 'Date fin' },
  { key: 'days', title: 'Jours contrat' },
  { key: 'rate', title: 'Tarif' },
  { key: 'dueDays', title: 'Jour à payer' },
  { key: 'dueAmount', title: 'Montant à payer' },
  { key: 'paidToday', title: 'Paiement effectué' },
  { key: 'remaining', title: 'Reste client', subtitle: 'jour et montant' },
  { key: 'actions', title: 'Actions' },
];

const DAILY: Column[] = [
  { key: 'client', title: 'Client & matériel' },
  { key: 'start', title: 'Date début' },
  { key: 'days', title: 'Type long terme' },
  { key: 'rate', title: 'Tarif' },
  { key: 'dueDays', title: 'Jour à payer' },
  { key: 'dueAmount', title: 'Montant à payer' },
  { key: 'paidToday', title: 'Paiement effectué' },
  { key: 'breakdown', title: 'Achat / panne' },
  { key: 'actions', title: 'Actions' },
];

export function columnsOf(mode: ModeKey): Column[] {
  return mode === 'daily' ? DAILY : SALE_AND_ONE_TIME;
}

/** How many columns stand before "Tarif": the totals' caption spans them. */
export function columnsBeforeRate(columns: Column[]): number {
  return columns.findIndex((column) => column.key === 'rate');
}
