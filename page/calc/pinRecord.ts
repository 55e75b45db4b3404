/**
 * Checks a typed PIN against a stored PIN record, exactly as the native side
 * makes them: "pbkdf2_sha256$<iterations>$<salt, base64>$<hash, base64>",
 * PBKDF2-HMAC-SHA256 with a 32-byte hash. An empty, plain or damaged record
 * admits nobody.
 */

const SCHEME = 'pbkdf2_sha256$';
const HASH_BYTES = 32;
const MINIMUM_ITERATIONS = 1_000;
const MAXIMUM_ITERATIONS = 10_000_000;

export interface ParsedPinRecord {
  iterations: number;
  salt: Uint8Array;
  hash: Uint8Array;
}

/** Standard padded base64 only; anything else is unreadable. */
function base64Bytes(text: string): Uint8Array | null {
  if (text === '' || text.length % 4 !== 0 || !/^[A-Za-z0-9+/]*={0,2}$/.test(text)) return null;
  try {
    return Uint8Array.from(atob(text), (char) => char.charCodeAt(0));
  } catch {
    return null;
  }
}

export function parsePinRecord(record: unknown): ParsedPinRecord | null {
  if (typeof record !== 'string' || !record.startsWith(SCHEME)) return null;
  const parts = record.slice(SCHEME.length).split('$');
  if (parts.length !== 3 || !/^\d{1,8}$/.test(parts[0])) return null;
  const iterations = Number(parts[0]);
  if (iterations < MINIMUM_ITERATIONS || iterations > MAXIMUM_ITERATIONS) return null;
  const salt = base64Bytes(parts[1]);
  const hash = base64Bytes(parts[2]);
  if (!salt || salt.length === 0 || !hash || hash.length !== HASH_BYTES) return null;
  return { iterations, salt, hash };
}

async function derive(typed: string, salt: Uint8Array, iterations: number): Promise<Uint8Array> {
  const key = await crypto.subtle.importKey('raw', new TextEncoder().encode(typed), 'PBKDF2', false, ['deriveBits']);
  const bits = await crypto.subtle.deriveBits({ name: 'PBKDF2', hash: 'SHA-256', salt: salt as BufferSource, iterations }, key, HASH_BYTES * 8);
  return new Uint8Array(bits);
}

/** Compares every byte whatever the first difference, so the time taken tells nothing. */
function sameBytes(a: Uint8Array, b: Uint8Array): boolean {
  if (a.length !== b.length) return false;
  let difference = 0;
  for (let i = 0; i < a.length; i += 1) difference |= a[i] ^ b[i];
  return difference === 0;
}

/** True when the record is a valid PIN record and the typed text, untrimmed, hashes to it. */
export async function checkPin(typed: string, record: unknown): Promise<boolean> {
  const parsed = parsePinRecord(record);
  if (!parsed) return false;
  try {
    return sameBytes(await derive(typed, parsed.salt, parsed.iterations), parsed.hash);
  } catch {
    return false;
  }
}
