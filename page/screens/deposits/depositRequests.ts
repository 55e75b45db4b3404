import { errorText, requestJson } from '../../bridge/readJson';
import type { Deposit } from '../../calc/depositKinds';

/** What a write of a deposit came to: done, or the French reason to tell. */
export type DepositOutcome = { ok: true; deposit?: Deposit } | { ok: false; message: string };

export function dossierDepositsPath(dossierId: unknown): string {
  return `/native/rentals/${encodeURIComponent(String(dossierId))}/deposits`;
}

export async function readDossierDeposits(dossierId: number): Promise<Deposit[] | null> {
  try {
    const answer = await requestJson<Deposit[]>(dossierDepositsPath(dossierId));
    return answer.ok && Array.isArray(answer.data) ? answer.data : null;
  } catch {
    return null;
  }
}

export interface HeldDeposits {
  deposits: Deposit[];
  totals: Record<string, { amount: number; count: number }>;
}

export async function readHeldDeposits(): Promise<HeldDeposits | null> {
  try {
    const answer = await requestJson<HeldDeposits>('/native/deposits?held=1');
    const data = answer.data;
    return answer.ok && data && Array.isArray(data.deposits) && typeof data.totals === 'object' ? data : null;
  } catch {
    return null;
  }
}

async function send(path: string, body: unknown, failure: string): Promise<DepositOutcome & { id?: number }> {
  try {
    const answer = await requestJson<{ id?: number; deposit?: Deposit }>(path, 'POST', body);
    if (!answer.ok) return { ok: false, message: errorText(answer.data) || failure };
    return { ok: true, deposit: answer.data?.deposit, id: answer.data?.id };
  } catch {
    return { ok: false, message: failure };
  }
}

export function takeDeposit(dossierId: number, body: unknown, failure: string) {
  return send(dossierDepositsPath(dossierId), body, failure);
}

export function returnDeposit(depositId: number, body: unknown, failure: string) {
  return send(`/native/deposits/${encodeURIComponent(String(depositId))}/return`, body, failure);
}
