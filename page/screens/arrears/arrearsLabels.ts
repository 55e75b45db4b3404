import { formatAmount, formatDate } from '../../calc/format';
import type { ArrearsRow, BucketName, PromiseState } from './arrearsData';

export const ARREARS_TITLE = 'Retards';
export const CUT_OFF_LINE = 'Retards arrêtés à la veille ; l’échéance du jour n’est pas comptée.';
export const SHEET_BUTTON = 'Imprimer la feuille de relance';
export const NO_LATE_DOSSIER = 'Aucun dossier en retard à cette date.';

export const CHANNELS: readonly { value: string; label: string }[] = [
  { value: 'appel', label: 'Appel' },
  { value: 'visite', label: 'Visite' },
  { value: 'sms', label: 'SMS' },
  { value: 'autre', label: 'Autre' },
];

const STATE_LABELS: Record<PromiseState, string> = { tenue: 'Tenue', non_tenue: 'Non tenue', en_cours: 'En cours' };

export function promiseStateLabel(state: PromiseState | null): string {
  return state ? STATE_LABELS[state] : '';
}

export function channelLabel(channel: string): string {
  return CHANNELS.find((known) => known.value === channel)?.label ?? channel;
}

export function bucketLabel(bucket: BucketName): string {
  return bucket === '61+' ? 'Plus de 60 jours' : `${bucket.replace('-', ' à ')} jours`;
}

/** "PAR 30 : 12,4 %": the part of the outstanding balance held by dossiers late by more than that many days. */
export function parText(days: 7 | 30, part: number): string {
  const percent = (Math.round(part * 1000) / 10).toLocaleString('fr-FR', { minimumFractionDigits: 1, maximumFractionDigits: 1 });
  return `PAR ${days} : ${percent.replace(/\u202f|\u00a0/g, ' ')} %`;
}

/** The home screen's line: "9 dossiers en retard de plus de 7 jours". */
export function lateNoticeText(count: number): string {
  return count === 1 ? '1 dossier en retard de plus de 7 jours' : `${count} dossiers en retard de plus de 7 jours`;
}

/** The promise of a row as shown: date, amount and state. */
export function promiseText(promise: ArrearsRow['promise']): string {
  if (!promise) return '—';
  return `${formatDate(promise.date)} · ${formatAmount(promise.amount)} · ${promiseStateLabel(promise.state)}`;
}

export function lastPaymentText(row: ArrearsRow): string {
  if (row.last_payment_date === null) return '—';
  return `${formatDate(row.last_payment_date)} · ${formatAmount(row.last_payment_amount)}`;
}

/** The rows that match the search (name, telephone, vehicle) and the chosen bucket. */
export function shownRows(rows: readonly ArrearsRow[], search: string, bucket: BucketName | null): ArrearsRow[] {
  const wanted = search.trim().toLowerCase();
  return rows.filter(
    (row) => (bucket === null || row.bucket === bucket) && (wanted === '' || `${row.name} ${row.phone} ${row.brand}`.toLowerCase().includes(wanted)),
  );
}
