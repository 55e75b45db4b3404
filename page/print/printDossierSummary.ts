import { requestJson } from '../bridge/readJson';
import { todayDate } from '../calc/dates';
import type { Client, Dossier, Movement } from '../calc/records';
import { showMessage } from '../dialogs/messageCenter';
import type { AgencyIdentity } from '../modes/agencyIdentity';
import { buildSummaryDocument } from './summaryDocument';
import { openSummaryWindow, type WindowOpener } from './summaryWindow';

export const MOVEMENTS_UNREADABLE = 'Impossible de lire l’historique du dossier : le résumé n’a pas été ouvert.';

export interface SummaryRequest {
  dossier: Dossier;
  /** The loaded client list. */
  clients: readonly Client[];
  agency: AgencyIdentity;
  modeTitle: string;
}

export function dossierMovementsPath(dossierId: unknown): string {
  return `/native/rental-movements?rental_id=${encodeURIComponent(String(dossierId))}`;
}

/** The dossier's movements as the core lists them; rejects when the read fails. */
export async function readDossierMovements(dossierId: unknown): Promise<Movement[]> {
  const answer = await requestJson<Movement[]>(dossierMovementsPath(dossierId));
  if (!answer.ok || !Array.isArray(answer.data)) throw new Error(`lecture des mouvements refusée (${answer.status})`);
  return answer.data;
}

export function clientOfDossier(dossier: Dossier, clients: readonly Client[]): Client | null {
  const id = Number(dossier.client_id);
  return clients.find((client) => Number(client.id) === id) ?? null;
}

export const browserOpener: WindowOpener = {
  open: (url, target, features) => window.open(url, target, features),
  showMessage: (text) => void showMessage(text),
  later: (action, milliseconds) => void window.setTimeout(action, milliseconds),
};

/** Reads the dossier's movements, then opens its printable summary in a new window. */
export async function printDossierSummary({ dossier, clients, agency, modeTitle }: SummaryRequest, opener = browserOpener): Promise<void> {
  let movements: Movement[];
  try {
    movements = await readDossierMovements(dossier.id);
  } catch (failure) {
    console.error('VORA : lecture des mouvements du dossier impossible.', failure);
    opener.showMessage(MOVEMENTS_UNREADABLE);
    return;
  }
  const html = buildSummaryDocument({ dossier, client: clientOfDossier(dossier, clients), movements, agency, modeTitle, today: todayDate() });
  openSummaryWindow(html, opener);
}
