import { nativeFetch } from './dataBridge';
import { carriedJson } from './nativeResponse';

export interface JsonAnswer<T = unknown> {
  ok: boolean;
  status: number;
  data: T | null;
}

/** Sends one request through the data bridge and reads its JSON body. */
export async function requestJson<T = unknown>(
  path: string,
  method = 'GET',
  body?: unknown,
): Promise<JsonAnswer<T>> {
  const options =
    body === undefined
      ? { method }
      : { method, headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(body) };
  const response = await nativeFetch(path, options);
  let data: T | null = null;
  const carried = carriedJson(response);
  if (carried) {
    data = carried.value as T;
  } else {
    try {
      data = (await response.json()) as T;
    } catch {
      data = null;
    }
  }
  return { ok: response.status >= 200 && response.status <= 299, status: response.status, data };
}

/** The `error` member of an error body, when there is one. */
export function errorText(data: unknown): string {
  if (data && typeof data === 'object' && typeof (data as { error?: unknown }).error === 'string') {
    return (data as { error: string }).error;
  }
  return '';
}
