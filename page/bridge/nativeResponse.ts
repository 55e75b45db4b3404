import type { NativeResponse } from './types';

const JSON_HEADERS = { 'Content-Type': 'application/json' };

export function jsonResponse(status: number, body: unknown): Response {
  return new Response(JSON.stringify(body ?? null), { status, headers: JSON_HEADERS });
}

/** A status the web view's Response cannot carry with a body is reported as a failure of the core. */
function usableStatus(status: unknown): number | null {
  if (status === undefined || status === null || status === 0) return 200;
  if (typeof status !== 'number' || !Number.isInteger(status)) return null;
  if (status < 200 || status > 599 || status === 204 || status === 205 || status === 304) return null;
  return status;
}

export function responseFromAnswer(answer: unknown): Response {
  const native = (answer ?? {}) as NativeResponse;
  const status = usableStatus(native.status);
  if (status === null) {
    return jsonResponse(500, { error: `Réponse native invalide (statut ${String(native.status)}).` });
  }
  return jsonResponse(status, native.body);
}

export function failureText(failure: unknown): string {
  if (failure && typeof failure === 'object' && typeof (failure as { message?: unknown }).message === 'string') {
    return (failure as { message: string }).message;
  }
  return String(failure);
}

export function failureResponse(failure: unknown): Response {
  return jsonResponse(500, { error: failureText(failure) });
}
