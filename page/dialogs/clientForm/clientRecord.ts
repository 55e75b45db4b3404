import { requestJson } from '../../bridge/readJson';
import type { Client } from '../../calc/records';

/**
 * One client read whole, with its attachments. The lists carry clients
 * without them (only their number, `pieces_count`): the client form, the
 * viewer and whatever else shows the photographs read them here when they
 * need them. Rejects when the client cannot be read.
 */
export async function readClientRecord(id: number | string): Promise<Client> {
  const answer = await requestJson<Client>(`/native/rental-clients/${encodeURIComponent(String(id))}`);
  if (!answer.ok || answer.data === null || typeof answer.data !== 'object') throw new Error(`client ${id} illisible`);
  return answer.data;
}
