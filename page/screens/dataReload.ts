import { requestJson } from '../bridge/readJson';
import type { Client, Dossier } from '../calc/records';

/**
 * The lists the screens draw from. Movements are not among them: the dossier list
 * carries each dossier's payments of the day (`paid_today`), and the history panel
 * reads only the movements it shows.
 */
export interface WorkingLists {
  dossiers: Dossier[];
  clients: Client[];
}

/** The dossier list, each dossier with the sum of its payments dated today. */
export const DOSSIERS_PATH = '/native/rentals?paid_today=1';
/** The clients without their attachments (photographs), each with their number. */
export const CLIENTS_PATH = '/native/rental-clients?pieces=count';

/** A list read; null when the read fails or the answer is not a JSON array. */
async function readArray<T>(path: string): Promise<T[] | null> {
  try {
    const answer = await requestJson<T[]>(path);
    return answer.ok && Array.isArray(answer.data) ? answer.data : null;
  } catch {
    return null;
  }
}

/** A list read; a failed read or an answer that is not a JSON array gives an empty list. */
async function readList<T>(path: string): Promise<T[]> {
  return (await readArray<T>(path)) ?? [];
}

/** Some dossiers as the dossier list writes them, or null when they could not be read. */
export function readChosenDossiers(ids: readonly number[]): Promise<Dossier[] | null> {
  return readArray<Dossier>(`${DOSSIERS_PATH}&ids=${ids.join(',')}`);
}

/** Reads the lists together. */
export async function readWorkingLists(): Promise<WorkingLists> {
  const [dossiers, clients] = await Promise.all([readList<Dossier>(DOSSIERS_PATH), readList<Client>(CLIENTS_PATH)]);
  return { dossiers, clients };
}
