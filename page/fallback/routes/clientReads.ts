import { findById } from '../recordValues';
import { CLIENT_NOT_FOUND, listClients } from './clientRoutes';
import { answered, refused, type RouteAnswer, type RouteCall } from './routeCall';

/** `GET /api/rental-clients?pieces=count`: the list leaves the attachments out and gives their number. */
export const PIECES_PARAMETER = 'pieces';
export const PIECES_AS_COUNT = 'count';

/** The number of attachments in a `pieces_json` text: that of its array, 0 for anything else. */
export function piecesCount(piecesJson: unknown): number {
  if (typeof piecesJson !== 'string') return 0;
  try {
    const read: unknown = JSON.parse(piecesJson);
    return Array.isArray(read) ? read.length : 0;
  } catch {
    return 0;
  }
}

function withoutPieces(client: Record<string, unknown>): Record<string, unknown> {
  const { pieces_json: pieces, ...listed } = client;
  return { ...listed, pieces_count: piecesCount(pieces) };
}

/** The client list, without the attachments when asked so. */
export function listClientsAsAsked(call: RouteCall): RouteAnswer {
  const answer = listClients(call);
  if (call.query.value(PIECES_PARAMETER) !== PIECES_AS_COUNT || !Array.isArray(answer.body)) return answer;
  return answered(answer.body.map(withoutPieces));
}

/** `GET /api/rental-clients/{id}`: one client with its attachments. */
export function readClient(call: RouteCall): RouteAnswer {
  const client = findById(call.document.rental_clients, call.id);
  return client ? answered(client) : refused(404, CLIENT_NOT_FOUND);
}
