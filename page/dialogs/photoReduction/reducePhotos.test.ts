import { describe, expect, it } from 'vitest';
import type { Client } from '../../calc/records';
import type { Outcome } from '../copies/copiesPort';
import { reducePhotos, type ReductionPort, type ReductionProgress } from './reducePhotos';
import { resultMessage } from './reductionTexts';

const BIG = `data:image/jpeg;base64,${'B'.repeat(5000)}`;
const SMALL = `data:image/jpeg;base64,${'s'.repeat(300)}`;
const PDF = `data:application/pdf;base64,${'P'.repeat(4000)}`;

/** A store of clients in memory; the shrinking turns every "B" photo into a 1,000-character one. */
class MemoryStore implements ReductionPort {
  readonly events: string[] = [];
  readonly written = new Map<number, Record<string, string>>();
  copyRefusal = '';
  unreadable = new Set<number>();

  constructor(readonly clients: Client[]) {}

  async copyStore(): Promise<Outcome<string>> {
    this.events.push('copy');
    return this.copyRefusal ? { ok: false, error: this.copyRefusal } : { ok: true, value: 'credits-2024-05-15_1000-avant-reduction.db' };
  }
  async listClients(): Promise<Outcome<Client[]>> {
    return {
      ok: true,
      value: this.clients.map(({ pieces_json, ...listed }) => ({ ...listed, pieces_count: (JSON.parse(pieces_json ?? '[]') as unknown[]).length })),
    };
  }
  async readClient(id: number): Promise<Outcome<Client>> {
    this.events.push(`read ${id}`);
    if (this.unreadable.has(id)) return { ok: false, error: 'disque illisible' };
    return { ok: true, value: this.clients.find((client) => client.id === id)! };
  }
  async writeClient(id: number, body: Record<string, string>): Promise<Outcome<true>> {
    this.events.push(`write ${id}`);
    this.written.set(id, body);
    return { ok: true, value: true };
  }
  async shrink(piece: string): Promise<string> {
    return piece.includes('BBB') ? `data:image/jpeg;base64,${'b'.repeat(1000)}` : piece;
  }
}

const client = (id: number, pieces: string[], fields: Partial<Client> = {}): Client => ({
  id,
  rental_type: 'moto',
  nom: `NOM${id}`,
  prenoms: 'Prénom',
  cin: '101202303404',
  address: 'Lot II',
  phone: null,
  pieces_json: JSON.stringify(pieces),
  ...fields,
});

describe('reduction of the stored photographs', () => {
  it('copies the store first, then rewrites only the clients with a photograph made smaller', async () => {
    const store = new MemoryStore([client(1, [BIG, PDF]), client(2, []), client(3, [SMALL]), client(4, [BIG, BIG], { rental_type: 'velo' })]);
    const progress: ReductionProgress[] = [];
    const reduced = await reducePhotos(store, (step) => progress.push(step));

    expect(store.events).toEqual(['copy', 'read 1', 'write 1', 'read 3', 'read 4', 'write 4']);
    expect(progress).toEqual([0, 1, 2, 3].map((done) => ({ done, total: 3 })));
    const shrunk = `data:image/jpeg;base64,${'b'.repeat(1000)}`;
    expect(store.written.get(1)).toMatchObject({ nom: 'NOM1', cin: '101202303404', phone: '', rental_type: 'moto', pieces_json: JSON.stringify([shrunk, PDF]) });
    expect(store.written.get(4)).toMatchObject({ rental_type: 'velo', pieces_json: JSON.stringify([shrunk, shrunk]) });
    expect(reduced).toEqual({
      ok: true,
      value: { copyName: 'credits-2024-05-15_1000-avant-reduction.db', clients: 2, photos: 3, savedBytes: 3 * (BIG.length - shrunk.length), stoppedOn: null },
    });
    expect(resultMessage(reduced.ok ? reduced.value : (undefined as never))).toBe(
      'Photos réduites : 3 photos de 2 clients, 12 Ko gagnés. Les photos d’origine restent dans la copie « credits-2024-05-15_1000-avant-reduction.db ».',
    );
  });

  it('changes nothing when the copy cannot be made', async () => {
    const store = new MemoryStore([client(1, [BIG])]);
    store.copyRefusal = 'disque plein';
    expect(await reducePhotos(store, () => {})).toEqual({ ok: false, error: 'disque plein' });
    expect(store.events).toEqual(['copy']);
  });

  it('stops on a client it cannot read, keeping what was done, and says so', async () => {
    const store = new MemoryStore([client(1, [BIG]), client(2, [BIG]), client(3, [BIG])]);
    store.unreadable.add(2);
    const reduced = await reducePhotos(store, () => {});
    expect(store.events).toEqual(['copy', 'read 1', 'write 1', 'read 2']);
    if (!reduced.ok) throw new Error(reduced.error);
    expect(reduced.value).toMatchObject({ clients: 1, photos: 1, stoppedOn: { name: 'NOM2 Prénom', error: 'disque illisible' } });
    expect(resultMessage(reduced.value)).toContain('Réduction arrêtée au client NOM2 Prénom : disque illisible');
  });

  it('tells when every photograph is already at the reading size', () => {
    expect(resultMessage({ copyName: 'c.db', clients: 0, photos: 0, savedBytes: 0, stoppedOn: null })).toBe(
      'Aucune photo à réduire : toutes sont déjà à la taille de lecture. Les photos d’origine restent dans la copie « c.db ».',
    );
  });
});
