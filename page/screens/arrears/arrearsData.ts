import { errorText, requestJson } from '../../bridge/readJson';
import type { ModeKey } from '../../modes/modeTable';

/** The late dossiers as the core answers them: the page only shows these figures. */

export type PromiseState = 'tenue' | 'non_tenue' | 'en_cours';
export type BucketName = '1-7' | '8-30' | '31-60' | '61+';
export const BUCKET_NAMES: readonly BucketName[] = ['1-7', '8-30', '31-60', '61+'];

export interface ArrearsRow {
  rental_id: number;
  client_id: number | null;
  name: string;
  phone: string;
  type: string;
  mode: ModeKey;
  brand: string;
  daily_rate: number;
  days_late: number;
  amount_late: number;
  paid_until: string;
  last_payment_date: string | null;
  last_payment_amount: number | null;
  remaining_amount: number;
  bucket: BucketName;
  promise: { date: string; amount: number; state: PromiseState } | null;
}

export interface ArrearsSummary {
  buckets: Record<BucketName, { count: number; amount_late: number }>;
  outstanding: number;
  par_7: number;
  par_30: number;
}

export interface Arrears {
  date: string;
  rows: ArrearsRow[];
  summary: ArrearsSummary;
}

export interface FollowUp {
  id: number;
  rental_id: number;
  date: string;
  channel: string;
  note: string | null;
  promise_date: string | null;
  promise_amount: number | null;
  promise_state: PromiseState | null;
}

export interface NewFollowUp {
  date: string;
  channel: string;
  note: string;
  promise_date?: string;
  promise_amount?: number;
}

export const ARREARS_UNREADABLE = 'Impossible de lire les retards.';
export const FOLLOW_UPS_UNREADABLE = 'Impossible de lire les relances du dossier.';
export const FOLLOW_UP_NOT_SAVED = 'La relance n’a pas été enregistrée.';

/** The late dossiers of a mode as of a day (today when none is given). */
export async function readArrears(mode: ModeKey | null, day = ''): Promise<Arrears> {
  const query = new URLSearchParams();
  if (day) query.set('date', day);
  if (mode) query.set('mode', mode);
  const text = query.toString();
  const answer = await requestJson<Arrears>(`/native/arrears${text ? `?${text}` : ''}`);
  if (!answer.ok || !answer.data) throw new Error(errorText(answer.data) || ARREARS_UNREADABLE);
  return answer.data;
}

export async function readFollowUps(dossierId: number): Promise<FollowUp[]> {
  const answer = await requestJson<FollowUp[]>(`/native/rentals/${dossierId}/follow-ups`);
  if (!answer.ok || !Array.isArray(answer.data)) throw new Error(errorText(answer.data) || FOLLOW_UPS_UNREADABLE);
  return answer.data;
}

/** Records a follow-up; the refusal's own message when the core refuses it. */
export async function recordFollowUp(dossierId: number, followUp: NewFollowUp): Promise<string | null> {
  const answer = await requestJson(`/native/rentals/${dossierId}/follow-ups`, 'POST', followUp);
  return answer.ok ? null : errorText(answer.data) || FOLLOW_UP_NOT_SAVED;
}

export async function deleteFollowUp(id: number): Promise<boolean> {
  return (await requestJson(`/native/follow-ups/${id}`, 'DELETE')).ok;
}
