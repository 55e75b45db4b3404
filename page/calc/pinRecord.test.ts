import { pbkdf2Sync, randomBytes } from 'node:crypto';
import { describe, expect, it } from 'vitest';
import { checkPin, parsePinRecord } from './pinRecord';

/** A record laid out as the native side writes it, with a small cost to keep the tests quick. */
function record(pin: string, iterations = 1000, salt = randomBytes(16)): string {
  const hash = pbkdf2Sync(pin, salt, iterations, 32, 'sha256');
  return `pbkdf2_sha256$${iterations}$${salt.toString('base64')}$${hash.toString('base64')}`;
}

describe('PIN check', () => {
  const stored = record('2749');

  it.each([
    ['the right code', '2749', true],
    ['the right code with a trailing blank', '2749 ', false],
    ['the right code with a leading blank', ' 2749', false],
    ['another code', '2748', false],
    ['empty text', '', false],
  ])('%s', async (_case, typed, admitted) => {
    expect(await checkPin(typed, stored)).toBe(admitted);
  });

  it('reads the iteration count from the record', async () => {
    expect(await checkPin('0000', record('0000', 2500))).toBe(true);
    const changedCount = record('0000', 2500).replace('$2500$', '$2501$');
    expect(await checkPin('0000', changedCount)).toBe(false);
  });

  it('admits a PIN of any characters, hashed as UTF-8', async () => {
    expect(await checkPin('çà€ 1', record('çà€ 1'))).toBe(true);
  });

  const [salt, hash] = stored.split('$').slice(2);
  it.each([
    ['empty', ''],
    ['a plain PIN', '2749'],
    ['not text', 2749],
    ['missing', null],
    ['another scheme', `pbkdf2_sha1$1000$${salt}$${hash}`],
    ['a missing part', `pbkdf2_sha256$1000$${salt}`],
    ['an extra part', `pbkdf2_sha256$1000$${salt}$${hash}$x`],
    ['too few iterations', `pbkdf2_sha256$999$${salt}$${hash}`],
    ['too many iterations', `pbkdf2_sha256$10000001$${salt}$${hash}`],
    ['a signed count', `pbkdf2_sha256$+1000$${salt}$${hash}`],
    ['an empty salt', `pbkdf2_sha256$1000$$${hash}`],
    ['a salt that is not base64', `pbkdf2_sha256$1000$*${salt.slice(1)}$${hash}`],
    ['unpadded base64', `pbkdf2_sha256$1000$${salt.replace(/=+$/, '')}$${hash}`],
    ['a short hash', `pbkdf2_sha256$1000$${salt}$${Buffer.alloc(31).toString('base64')}`],
  ])('a record that is %s admits nobody', async (_case, damaged) => {
    expect(parsePinRecord(damaged)).toBeNull();
    expect(await checkPin('2749', damaged)).toBe(false);
  });
});
