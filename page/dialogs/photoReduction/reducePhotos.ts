import type { Client } from '../../calc/records';
import { piecesFromJson } from '../clientForm/attachments';
import { CLIENT_TEXT_FIELDS } from '../clientForm/clientEntry';
import type { Outcome } from '../copies/copiesPort';

/**
 * The shrinking of the photographs that a store already holds at full size
 * (kept so by earlier versions): a copy of the whole store first, so that the
 * originals stay in it, then one client at a time, read whole, its photographs
 * shrunk, written back when one of them became smaller.
 */

export interface ReductionPort {
  /** The copy of the store made before anything is changed; its file name. */
  copyStore(): Promise<Outcome<string>>;
  /** The clients as the lists give them, with their number of attachments. */
  listClients(): Promise<Outcome<Client[]>>;
  readClient(id: number): Promise<Outcome<Client>>;
  /** Writes the whole record back (the client update route overwrites every field). */
  writeClient(id: number, body: Record<string, string>): Promise<Outcome<true>>;
  shrink(piece: string): Promise<string>;
}

export interface ReductionProgress {
  done: number;
  total: number;
}

export interface ReductionResult {
  copyName: string;
  /** Clients whose photographs were rewritten, photographs made smaller, bytes saved. */
  clients: number;
  photos: number;
  savedBytes: number;
  /** Set when the reduction stopped on a client it could not read or write. */
  stoppedOn: { name: string; error: string } | null;
}

/** The update body of a stored client with other attachments; every other field as stored. */
export function bodyWithPieces(client: Client, pieces: readonly string[]): Record<string, string> {
  const body: Record<string, string> = { rental_type: client.rental_type ?? '' };
  for (const field of CLIENT_TEXT_FIELDS) body[field] = client[field] ?? '';
  body.pieces_json = JSON.stringify(pieces);
  return body;
}

function nameOf(client: Client): string {
  return `${client.nom ?? ''} ${client.prenoms ?? ''}`.trim();
}

interface ClientReduction {
  pieces: string[];
  photos: number;
  savedBytes: number;
}

async function reducedPieces(stored: Client, shrink: ReductionPort['shrink']): Promise<ClientReduction> {
  const reduction: ClientReduction = { pieces: [], photos: 0, savedBytes: 0 };
  for (const piece of piecesFromJson(stored.pieces_json)) {
    const shrunk = await shrink(piece);
    if (shrunk.length < piece.length) {
      reduction.photos += 1;
      reduction.savedBytes += piece.length - shrunk.length;
    }
    reduction.pieces.push(shrunk.length < piece.length ? shrunk : piece);
  }
  return reduction;
}

/**
 * Copies the store, then shrinks the photographs client by client. Nothing is
 * changed when the copy cannot be made. A client that cannot be read or
 * written stops the reduction there; what was done stays done, and the
 * originals of every client are in the copy.
 */
export async function reducePhotos(port: ReductionPort, onProgress: (progress: ReductionProgress) => void): Promise<Outcome<ReductionResult>> {
  const copy = await port.copyStore();
  if (!copy.ok) return copy;
  const listed = await port.listClients();
  if (!listed.ok) return listed;
  const withPieces = listed.value.filter((client) => (client.pieces_count ?? 0) > 0);
  const result: ReductionResult = { copyName: copy.value, clients: 0, photos: 0, savedBytes: 0, stoppedOn: null };
  onProgress({ done: 0, total: withPieces.length });
  for (const [index, client] of withPieces.entries()) {
    const stored = await port.readClient(client.id);
    if (!stored.ok) return { ok: true, value: { ...result, stoppedOn: { name: nameOf(client), error: stored.error } } };
    const reduction = await reducedPieces(stored.value, port.shrink);
    if (reduction.photos > 0) {
      const written = await port.writeClient(client.id, bodyWithPieces(stored.value, reduction.pieces));
      if (!written.ok) return { ok: true, value: { ...result, stoppedOn: { name: nameOf(client), error: written.error } } };
      result.clients += 1;
      result.photos += reduction.photos;
      result.savedBytes += reduction.savedBytes;
    }
    onProgress({ done: index + 1, total: withPieces.length });
  }
  return { ok: true, value: result };
}
