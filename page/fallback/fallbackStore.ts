import { jsonResponse } from '../bridge/nativeResponse';
import type { NativeRequest } from '../bridge/types';

export const FALLBACK_UNAVAILABLE =
  'Stockage du navigateur indisponible : ouvrez VORA LOCATION dans l’application.';

/**
 * Answers a request when the page runs outside the application.
 * The local-storage store is not part of this build yet, so every route
 * answers 503 with a French error that the screens show as a failed read.
 */
export async function answerFromFallbackStore(_request: NativeRequest): Promise<Response> {
  return jsonResponse(503, { error: FALLBACK_UNAVAILABLE });
}
