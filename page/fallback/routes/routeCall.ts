import type { QueryParameters } from '../requestParts';
import type { StoreDocument } from '../storeDocument';

/** What a route is given: the loaded document, which it changes in place, and the request's parts. */
export interface RouteCall {
  document: StoreDocument;
  body: unknown;
  /** The record id named by the path ({id}); NaN when the path names none. */
  id: number;
  /** The path as matched, for routes that read more of it. */
  path: string;
  query: QueryParameters;
}

export interface RouteAnswer {
  status: number;
  body: unknown;
}

export type RouteHandler = (call: RouteCall) => RouteAnswer | Promise<RouteAnswer>;

export function answered(body: unknown): RouteAnswer {
  return { status: 200, body };
}

export function refused(status: number, error: string): RouteAnswer {
  return { status, body: { error } };
}

export const SUCCESS: RouteAnswer = answered({ success: true });
