import { nativeFetch } from '../../bridge/dataBridge';

export interface CopyCounts {
  clients: number;
  dossiers: number;
  payments: number;
}

/** One automatic copy as the native side lists it. */
export interface StoredCopy {
  name: string;
  /** "YYYY-MM-DD HH:MM", local time. */
  made_at: string;
  reason: string;
  size: number;
  /** Null when the copy cannot be read; `damage` then says why. */
  counts: CopyCounts | null;
  damage: string | null;
}

export interface SecondFolderState {
  folder: string | null;
  last_written_at: string | null;
  failure: string | null;
  days_without_copy: number | null;
  warning: boolean;
}

export type StoreState = 'checking' | 'sound' | 'damaged';

export interface StoreCondition {
  state: StoreState;
  damage: string | null;
}

export type Outcome<T> = { ok: true; value: T } | { ok: false; error: string };

export const COPIES_UNREADABLE = 'Lecture des copies impossible.';

async function call<T>(path: string, body?: unknown): Promise<Outcome<T>> {
  try {
    const init = body === undefined ? undefined : { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(body) };
    const response = await nativeFetch(`/native${path}`, init);
    const answer = (await response.json()) as unknown;
    if (response.status >= 200 && response.status <= 299) return { ok: true, value: answer as T };
    const error = typeof answer === 'object' && answer !== null && typeof (answer as { error?: unknown }).error === 'string' ? (answer as { error: string }).error : '';
    return { ok: false, error: error || COPIES_UNREADABLE };
  } catch {
    return { ok: false, error: COPIES_UNREADABLE };
  }
}

/** The copies, newest first; with `checked`, only those that pass SQLite's check. */
export async function readCopies(checked: boolean): Promise<Outcome<StoredCopy[]>> {
  const answer = await call<{ copies: StoredCopy[] }>(checked ? '/copies?checked=1' : '/copies');
  return answer.ok ? { ok: true, value: answer.value.copies } : answer;
}

export const readStoreCondition = () => call<StoreCondition>('/store/condition');
/** A copy put over the sound store, which is copied first. */
export const restoreCopy = (name: string) => call<{ success: boolean }>('/copies/restore', { name });
/** A copy put in the place of the damaged store, which is kept beside the copies. */
export const recoverStore = (name: string) => call<{ success: boolean; damaged_file: string }>('/store/recover', { name });
export const readSecondFolder = () => call<SecondFolderState>('/copies/second-folder');
export const chooseSecondFolder = (folder: string) => call<SecondFolderState>('/copies/second-folder', { folder });
