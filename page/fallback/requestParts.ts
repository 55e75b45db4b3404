/** How the store reads one request: method, body, path and query parameters. */

const NATIVE_PREFIX = /^\/native/;

/** The method in upper case, GET when absent. */
export function requestMethod(method: unknown): string {
  return (method === undefined || method === null || method === '' ? 'GET' : String(method)).toUpperCase();
}

/** The body, an empty object when absent. */
export function requestBody(body: unknown): unknown {
  return body === undefined || body === null ? {} : body;
}

export interface RequestAddress {
  /** The path with "/api" for a leading "/native", without its query string, as sent (percent-encoded). */
  path: string;
  query: QueryParameters;
}

export function requestAddress(rawPath: unknown): RequestAddress {
  const text = String(rawPath ?? '').replace(NATIVE_PREFIX, '/api');
  const mark = text.indexOf('?');
  return mark < 0
    ? { path: text, query: new QueryParameters('') }
    : { path: text.slice(0, mark), query: new QueryParameters(text.slice(mark + 1)) };
}

function hexValue(digit: string | undefined): number {
  return digit !== undefined && /^[0-9A-Fa-f]$/.test(digit) ? parseInt(digit, 16) : -1;
}

/**
 * Percent-decoding as the core does it: each "%XY" gives one byte, anything
 * else stays as written (a "+" stays a plus sign), and the bytes are read as
 * UTF-8 with damaged sequences replaced.
 */
export function percentDecode(text: string): string {
  const encoder = new TextEncoder();
  const bytes: number[] = [];
  for (let at = 0; at < text.length; ) {
    const high = text[at] === '%' ? hexValue(text[at + 1]) : -1;
    const low = high >= 0 ? hexValue(text[at + 2]) : -1;
    if (low >= 0) {
      bytes.push(high * 16 + low);
      at += 3;
    } else {
      const character = String.fromCodePoint(text.codePointAt(at)!);
      bytes.push(...encoder.encode(character));
      at += character.length;
    }
  }
  return new TextDecoder().decode(new Uint8Array(bytes));
}

/** The parameters of a query string: pieces split at "&", each at its first "="; the first of a name counts. */
export class QueryParameters {
  private readonly values = new Map<string, string>();

  constructor(query: string) {
    for (const piece of query.split('&')) {
      if (piece === '') continue;
      const equals = piece.indexOf('=');
      const name = percentDecode(equals < 0 ? piece : piece.slice(0, equals));
      if (!this.values.has(name)) this.values.set(name, equals < 0 ? '' : percentDecode(piece.slice(equals + 1)));
    }
  }

  /** Whether the parameter is given, even empty. */
  has(name: string): boolean {
    return this.values.has(name);
  }

  /** The decoded value, empty text when the parameter is absent. */
  value(name: string): string {
    return this.values.get(name) ?? '';
  }
}

/** A decimal integer with an optional sign and nothing else, within 64 bits; null otherwise. */
export function strictDecimal(text: string): number | null {
  if (!/^[+-]?\d+$/.test(text)) return null;
  const value = BigInt(text.startsWith('+') ? text.slice(1) : text);
  if (value > 9223372036854775807n || value < -9223372036854775808n) return null;
  return Number(value);
}

const MOST_IDS = 1000;

/** The ids=I1,I2,… parameter of the list routes: at most 1000 decimal integers, in the order given; null otherwise. */
export function strictIdList(text: string): number[] | null {
  const pieces = text.split(',');
  const ids = pieces.map(strictDecimal);
  if (pieces.length > MOST_IDS || ids.some((id) => id === null)) return null;
  return ids as number[];
}
