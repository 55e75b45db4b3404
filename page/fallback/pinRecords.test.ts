import { pbkdf2Sync } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { beforeEach, describe, expect, it } from 'vitest';
import { checkPin } from '../calc/pinRecord';
import { INITIAL_PIN } from './initialPin';
import { makePinRecord } from './makePinRecord';
import { StoreClient } from './testing/storeClient';

const RECORD_FORM = /^pbkdf2_sha256\$600000\$([A-Za-z0-9+/]{22}==)\$([A-Za-z0-9+/]{43}=)$/;

let store: StoreClient;
beforeEach(() => {
  store = new StoreClient();
});

const setting = async (key: string) => (await store.ok<{ value: string | null }>('GET', `/api/settings/${key}`)).value;

describe('PIN records', () => {
  it.each(['2749', '0000', 'é9 ', ''])('of %j hash the PIN’s UTF-8 bytes with PBKDF2-HMAC-SHA256 under a 16-byte salt', async (pin) => {
    const record = await makePinRecord(pin);
    const [, salt, hash] = RECORD_FORM.exec(record) ?? [];
    expect(salt, record).toBeDefined();
    const expected = pbkdf2Sync(Buffer.from(pin, 'utf8'), Buffer.from(salt, 'base64'), 600_000, 32, 'sha256');
    expect(Buffer.from(hash, 'base64').equals(expected)).toBe(true);
  });

  it('take the initial PIN from the build setting shared with the core', () => {
    const configured = process.env.VORA_INITIAL_PIN?.trim() || readFileSync(new URL('../../config/initial-pin', import.meta.url), 'utf8').trim();
    expect(INITIAL_PIN).toBe(configured);
    expect(INITIAL_PIN).toMatch(/^\d{4}$/);
  });
});

describe('the PIN settings of the browser store', () => {
  it('start as two distinct records of the initial PIN, which the password gate admits, and nothing else', async () => {
    const edit = await setting('rental_edit_password');
    const master = await setting('master_password');
    expect(edit).toMatch(RECORD_FORM);
    expect(master).toMatch(RECORD_FORM);
    expect(edit).not.toBe(master);
    expect(await checkPin(INITIAL_PIN, edit)).toBe(true);
    expect(await checkPin(INITIAL_PIN, master)).toBe(true);
    expect(await checkPin(`${INITIAL_PIN} `, edit)).toBe(false);
    expect(await checkPin('0000', edit)).toBe(false);
  });

  it('keep the records of a new store once a change is written, and never the PIN itself', async () => {
    await store.ok('POST', '/api/rental-clients', { nom: 'A', prenoms: 'B' });
    const written = JSON.parse(store.storedText!) as { settings: Record<string, string> };
    expect(written.settings.rental_edit_password).toBe(await setting('rental_edit_password'));
    expect(Object.values(written.settings)).not.toContain(INITIAL_PIN);
  });

  it('store a PIN written as a fresh record each time; an empty value as empty text', async () => {
    await store.ok('POST', '/api/settings', { key: 'rental_edit_password', value: '1234' });
    const first = await setting('rental_edit_password');
    await store.ok('POST', '/api/settings', { key: 'rental_edit_password', value: '1234' });
    const second = await setting('rental_edit_password');
    expect(first).toMatch(RECORD_FORM);
    expect(second).toMatch(RECORD_FORM);
    expect(second).not.toBe(first);
    for (const record of [first, second]) {
      expect(await checkPin('1234', record)).toBe(true);
      expect(await checkPin(INITIAL_PIN, record)).toBe(false);
    }
    await store.ok('POST', '/api/settings', { key: 'master_password', value: '' });
    expect(await setting('master_password')).toBe('');
  });

  it('turn a plain PIN brought back by a restore into its record, and keep a record as it is', async () => {
    const kept = await makePinRecord('4321');
    await store.ok('POST', '/api/restore/rentals', { settings: { rental_edit_password: '5678', master_password: kept } });
    const edit = await setting('rental_edit_password');
    expect(edit).toMatch(RECORD_FORM);
    expect(await checkPin('5678', edit)).toBe(true);
    expect(await setting('master_password')).toBe(kept);
    expect(store.storedText).not.toContain('"5678"');
  });
});
