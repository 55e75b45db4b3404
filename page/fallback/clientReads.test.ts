import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { RequestTool } from '../screens/history/coreEquivalence/requestTool';
import { piecesCount } from './routes/clientReads';
import { StoreClient } from './testing/storeClient';

/**
 * The client register read without its photographs and one client read whole:
 * the browser store answers as the desktop core (build/vora-request) does.
 */

const PHOTO = `data:image/jpeg;base64,${'A'.repeat(40000)}`;
const CLIENTS = [
  { nom: 'RABE', prenoms: 'Paul', cin: '101202303404', pieces_json: JSON.stringify([PHOTO, PHOTO]) },
  { nom: 'RAKOTO', prenoms: 'Jean', rental_type: 'velo', pieces_json: JSON.stringify([PHOTO]) },
  { nom: 'SOA', prenoms: 'Lala', pieces_json: '[]' },
  { nom: 'VOLA', prenoms: 'Nirina', pieces_json: '{"recto":1}' },
  { nom: 'ZO', prenoms: 'Hery', pieces_json: '["data:image/png;base64,AA' },
];

let folder: string;
let core: RequestTool;
const browser = new StoreClient();

beforeAll(async () => {
  folder = await mkdtemp(join(tmpdir(), 'vora-client-reads-'));
  core = new RequestTool(join(folder, 'clients.db'), '2024-05-15 10:00:00');
  for (const client of CLIENTS) {
    expect((await core.call('POST', '/api/rental-clients', client)).status).toBe(200);
    expect((await browser.call('POST', '/api/rental-clients', client)).status).toBe(200);
  }
});
afterAll(async () => {
  await core?.stop();
  if (folder) await rm(folder, { recursive: true, force: true });
});

/** Stamps differ in form between the two stores. */
function withoutStamp(record: unknown): Record<string, unknown> {
  const { created_at: _stamp, ...rest } = record as Record<string, unknown>;
  return rest;
}

describe('client reads, browser store and core alike', () => {
  it('lists the clients without their attachments, with their number', async () => {
    const fromCore = await core.call('GET', '/api/rental-clients?pieces=count');
    const fromBrowser = await browser.call('GET', '/api/rental-clients?pieces=count');
    expect([fromCore.status, fromBrowser.status]).toEqual([200, 200]);
    const listed = (fromCore.body as unknown[]).map(withoutStamp);
    expect((fromBrowser.body as unknown[]).map(withoutStamp)).toEqual(listed);
    expect(listed.map((client) => [client.nom, client.pieces_count, 'pieces_json' in client])).toEqual([
      ['ZO', 0, false],
      ['VOLA', 0, false],
      ['SOA', 0, false],
      ['RAKOTO', 1, false],
      ['RABE', 2, false],
    ]);
  });

  it('keeps the attachments in the list asked without the parameter, and in one client read whole', async () => {
    const full = (await core.call('GET', '/api/rental-clients')).body as Record<string, unknown>[];
    expect((((await browser.call('GET', '/api/rental-clients')).body as unknown[]) ?? []).map(withoutStamp)).toEqual(full.map(withoutStamp));
    const rabe = full.find((client) => client.nom === 'RABE')!;
    expect(rabe.pieces_json).toBe(JSON.stringify([PHOTO, PHOTO]));
    for (const store of [core, browser]) {
      const one = await store.call('GET', `/api/rental-clients/${rabe.id}`);
      expect(one.status).toBe(200);
      expect(withoutStamp(one.body)).toEqual(withoutStamp(rabe));
    }
  });

  it('answers 404 for a client that is not there', async () => {
    for (const path of ['/api/rental-clients/99', '/api/rental-clients/abc']) {
      const answers = [await core.call('GET', path), await browser.call('GET', path)];
      expect(answers).toEqual([
        { status: 404, body: { error: 'Client introuvable.' } },
        { status: 404, body: { error: 'Client introuvable.' } },
      ]);
    }
  });

  it('counts what the core counts for texts that are not a plain list', () => {
    expect([null, undefined, '', '[]', '["a","b"]', '[1,"a"]', '{"a":1}', '"a"', '[', 3].map(piecesCount)).toEqual([0, 0, 0, 0, 2, 2, 0, 0, 0, 0]);
  });
});
