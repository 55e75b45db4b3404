import { failureText, jsonResponse } from '../bridge/nativeResponse';
import type { NativeRequest } from '../bridge/types';
import { loadDocument, saveDocument, type TextStorage } from './documentStorage';
import { requestAddress, requestBody, requestMethod } from './requestParts';
import { findRoute } from './routeTable';

export const UNKNOWN_ROUTE = 'Route native inconnue en mode test navigateur: ';

/** One request from loading the document to writing it back; every failure becomes a 500 answer. */
async function handle(storage: () => TextStorage, request: NativeRequest): Promise<Response> {
  const method = requestMethod(request.method);
  const { path, query } = requestAddress(request.path);
  const found = findRoute(method, path);
  if (!found) return jsonResponse(404, { error: `${UNKNOWN_ROUTE}${method} ${path}` });
  try {
    const store = storage();
    const document = await loadDocument(store);
    const answer = await found.route.handler({ document, body: requestBody(request.body), id: found.id, path, query });
    if (found.route.changes && answer.status === 200) saveDocument(store, document);
    return jsonResponse(answer.status, answer.body);
  } catch (failure) {
    return jsonResponse(500, { error: failureText(failure) });
  }
}

/**
 * The data routes answered from one JSON document in the browser's local
 * storage, for the page opened outside the application. Requests are handled
 * one after the other, each from loading the document to writing it back, so
 * that requests sent together never interleave.
 */
export function createFallbackStore(storage: () => TextStorage) {
  let previous: Promise<unknown> = Promise.resolve();
  return function answer(request: NativeRequest): Promise<Response> {
    const answered = previous.then(() => handle(storage, request));
    previous = answered.catch(() => undefined);
    return answered;
  };
}

export const answerFromFallbackStore = createFallbackStore(() => window.localStorage);
