import type { NativeResponse } from './types';

const JSON_HEADERS = { 'Content-Type': 'application/json' };

export function jsonResponse(status: number, body: unknown): Response {
  return new Response(JSON.stringify(body ?? null), { status, headers: JSON_HEADERS });
}

const carriedBodies = new WeakMap<Response, unknown>();

/**
 * A JSON response for a value read from the core, whose text is written only
 * if someone reads it: the page's own reader takes the value back with
 * `carriedJson`, sparing a dossier list of hundreds of kilobytes a trip to text
 * and back.
 */
function carryingResponse(status: number, body: unknown): Response {
  const value = body ?? null;
  const text = new ReadableStream<Uint8Array>(
    {
      pull(controller) {
        controller.enqueue(new TextEncoder().encode(JSON.stringify(value)));
        controller.close();
      },
    },
    { highWaterMark: 0 },
  );
  const response = new Response(text, { status, headers: JSON_HEADERS });
  carriedBodies.set(response, value);
  return response;
}

/** The value a response from the core carries, while its body has not been read; null for any other response. */
export function carriedJson(response: Response): { value: unknown } | null {
  if (response.bodyUsed || !carriedBodies.has(response)) return null;
  const value = carriedBodies.get(response);
  carriedBodies.delete(response);
  return { value };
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
  return carryingResponse(status, native.body);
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
