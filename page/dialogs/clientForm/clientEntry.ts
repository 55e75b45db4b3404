import type { Client } from '../../calc/records';
import { piecesFromJson } from './attachments';

/** The eleven text fields of a client, in the order of the form. */
export const CLIENT_TEXT_FIELDS = [
  'nom',
  'prenoms',
  'birth_date',
  'birth_place',
  'cin',
  'cin_date',
  'cin_place',
  'duplicata_date',
  'duplicata_place',
  'phone',
  'address',
] as const;

export type ClientTextField = (typeof CLIENT_TEXT_FIELDS)[number];

/** The working copy of the client being created or edited. */
export type ClientEntry = Record<ClientTextField, string> & {
  rental_type: string;
  /** Attachments (data URLs) in the order in which they were added. */
  pieces: string[];
};

export const CIN_LENGTH = 12;

export const NAMES_MISSING = 'Veuillez saisir le NOM et les PRÉNOMS du client.';
export const CIN_INVALID = 'Le N° CIN doit contenir exactement 12 chiffres.';

export function blankClientEntry(tabId: string): ClientEntry {
  const entry = { rental_type: tabId, pieces: [] } as unknown as ClientEntry;
  for (const field of CLIENT_TEXT_FIELDS) entry[field] = '';
  return entry;
}

/** The entry of an existing client: its fields (missing ones empty) and its attachments. */
export function entryFromClient(client: Client): ClientEntry {
  const entry = blankClientEntry(client.rental_type ?? '');
  for (const field of CLIENT_TEXT_FIELDS) entry[field] = client[field] ?? '';
  entry.pieces = piecesFromJson(client.pieces_json);
  return entry;
}

/** The name is kept in capitals, whatever is typed. */
export function typedName(text: string): string {
  return text.toUpperCase();
}

/** Blanks, dots and hyphens: how people group the digits of a card or telephone number. */
const NUMBER_SEPARATOR = /[ .\-]/;
const ASCII_DIGIT = /[0-9]/;

/**
 * The card number keeps its digits, grouped as typed by blanks, dots or
 * hyphens, up to the twelfth digit; anything else is dropped.
 */
export function typedCin(text: string): string {
  let kept = '';
  let digits = 0;
  for (const character of text) {
    if (digits === CIN_LENGTH) break;
    if (ASCII_DIGIT.test(character)) digits += 1;
    else if (!NUMBER_SEPARATOR.test(character)) continue;
    kept += character;
  }
  return kept;
}

/** The card number as it is stored: its digits alone. */
export function cinDigits(text: string): string {
  return text.replace(/[^0-9]/g, '');
}

/** What stops a save, as the message told to the user; null when the entry can be sent. */
export function entryProblem(entry: ClientEntry): string | null {
  if (entry.nom.trim() === '' || entry.prenoms.trim() === '') return NAMES_MISSING;
  if (entry.cin.trim() !== '' && cinDigits(entry.cin).length !== CIN_LENGTH) return CIN_INVALID;
  return null;
}

/**
 * The body of a create or update: the fields as typed (the card number by its
 * digits alone), under the tab where it is saved.
 */
export function clientBody(entry: ClientEntry, tabId: string): Record<string, string> {
  const body: Record<string, string> = { rental_type: tabId };
  for (const field of CLIENT_TEXT_FIELDS) body[field] = entry[field];
  body.cin = cinDigits(entry.cin);
  body.pieces_json = JSON.stringify(entry.pieces);
  return body;
}
