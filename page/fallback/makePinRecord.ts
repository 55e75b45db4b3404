/**
 * PIN records made as the core makes them, so that the password gate checks
 * both alike: "pbkdf2_sha256$<iterations>$<salt, base64>$<hash, base64>",
 * PBKDF2-HMAC-SHA256 over the PIN's UTF-8 bytes, a fresh random 16-byte salt,
 * a 32-byte hash, standard padded base64.
 */

const SCHEME = 'pbkdf2_sha256$';
const ITERATIONS = 600_000;
const SALT_BYTES = 16;
const HASH_BYTES = 32;

export const MASTER_PASSWORD_KEY = 'master_password';
export const EDIT_PASSWORD_KEY = 'rental_edit_password';

/** The two settings whose values are only ever stored as PIN records. */
export const PIN_SETTING_KEYS: readonly string[] = [MASTER_PASSWORD_KEY, EDIT_PASSWORD_KEY];

export function isPinSetting(key: string): boolean {
  return PIN_SETTING_KEYS.includes(key);
}

/** A record has the scheme prefix, which a plain PIN never has. */
export function isPinRecord(text: string): boolean {
  return text.startsWith(SCHEME);
}

function base64(bytes: Uint8Array): string {
  let binary = '';
  for (const byte of bytes) binary += String.fromCharCode(byte);
  return btoa(binary);
}

/** A new record of the PIN, under a salt of its own. */
export async function makePinRecord(pin: string): Promise<string> {
  const salt = crypto.getRandomValues(new Uint8Array(SALT_BYTES));
  const key = await crypto.subtle.importKey('raw', new TextEncoder().encode(pin), 'PBKDF2', false, ['deriveBits']);
  const bits = await crypto.subtle.deriveBits({ name: 'PBKDF2', hash: 'SHA-256', salt, iterations: ITERATIONS }, key, HASH_BYTES * 8);
  return `${SCHEME}${ITERATIONS}$${base64(salt)}$${base64(new Uint8Array(bits))}`;
}
