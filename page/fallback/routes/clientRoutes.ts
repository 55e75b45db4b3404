import { nowStamp } from '../clock';
import { nextId } from '../idCounters';
import { byIdDescending, cleanText, findById, isGiven, isPlainObject, member, numberOf, withoutId } from '../recordValues';
import { answered, refused, SUCCESS, type RouteAnswer, type RouteCall } from './routeCall';

export const MISSING_NAMES = 'Nom et prénoms obligatoires.';
export const CLIENT_NOT_FOUND = 'Client introuvable.';
export const CLIENT_HAS_OPEN_DOSSIER = 'Impossible de supprimer : ce client possède encore un dossier location actif.';

const IDENTITY_FIELDS = ['birth_date', 'birth_place', 'cin', 'cin_date', 'cin_place', 'duplicata_date', 'duplicata_place', 'address', 'phone'];

/** The attachments text sent, or none when absent or empty. */
function piecesSent(value: unknown): unknown {
  return isGiven(value) ? value : undefined;
}

export function listClients(call: RouteCall): RouteAnswer {
  return answered([...call.document.rental_clients].sort(byIdDescending));
}

export function createClient(call: RouteCall): RouteAnswer {
  const { body, document } = call;
  const nom = cleanText(member(body, 'nom'));
  const prenoms = cleanText(member(body, 'prenoms'));
  if (nom === '' || prenoms === '') return refused(400, MISSING_NAMES);
  const client: Record<string, unknown> = {
    id: nextId(document, 'rental_clients'),
    rental_type: cleanText(member(body, 'rental_type')) || 'moto',
    nom,
    prenoms,
  };
  for (const field of IDENTITY_FIELDS) client[field] = cleanText(member(body, field));
  client.pieces_json = piecesSent(member(body, 'pieces_json')) ?? '[]';
  client.created_at = nowStamp();
  document.rental_clients.push(client);
  return answered(client);
}

/** Every member sent is copied as it is; the id stays, and the attachments are never left empty. */
export function updateClient(call: RouteCall): RouteAnswer {
  const client = findById(call.document.rental_clients, call.id);
  if (!client) return refused(404, CLIENT_NOT_FOUND);
  const { id, pieces_json: previousPieces } = client;
  if (isPlainObject(call.body)) Object.assign(client, call.body);
  client.id = id;
  client.pieces_json = piecesSent(member(call.body, 'pieces_json')) ?? piecesSent(previousPieces) ?? '[]';
  return answered(client);
}

/** Refused while one of the client's dossiers is open; closed dossiers keep the client's id. */
export function deleteClient(call: RouteCall): RouteAnswer {
  const { document, id } = call;
  const open = document.rentals.some((dossier) => Number(dossier.client_id) === id && numberOf(dossier.is_completed) === 0);
  if (open) return refused(409, CLIENT_HAS_OPEN_DOSSIER);
  document.rental_clients = withoutId(document.rental_clients, id);
  return SUCCESS;
}
