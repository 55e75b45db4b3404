import type { NativeRequest } from './types';

export const NATIVE_PREFIX = '/native';
const API_PREFIX = '/api';

export function isNativePath(pathname: string): boolean {
  return pathname.startsWith(NATIVE_PREFIX);
}

/** A text body is sent as the JSON value it spells, or as a JSON string when it spells none. */
export function requestBodyValue(body: unknown): unknown {
  if (typeof body !== 'string') return body;
  try {
    return JSON.parse(body);
  } catch {
    return body;
  }
}

export interface CallOptions {
  method?: string;
  headers?: unknown;
  body?: unknown;
}

export function buildNativeRequest(url: URL, options: CallOptions | undefined): NativeRequest {
  const request: NativeRequest = {
    path: API_PREFIX + url.pathname.slice(NATIVE_PREFIX.length) + url.search,
    method: options?.method ?? 'GET',
  };
  if (options && options.body !== undefined && options.body !== null) {
    request.body = requestBodyValue(options.body);
  }
  return request;
}
