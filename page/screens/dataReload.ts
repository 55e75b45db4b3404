import { requestJson } from '../bridge/readJson';
import type { Client, Dossier, Movement } from '../calc/records';

export interface WorkingLists {
  dossiers: Dossier[];
  clients: Client[];
  movements: Movement[];
}

/** A list read; a failed read or an answer that is not a JSON array gives an empty list. */
async function readList<T>(path: string): Promise<T[]> {
  try {
    const answer = await requestJson<T[]>(path);
    return answer.ok && Array.isArray(answer.data) ? answer.data : [];
  } catch {
    return [];
  }
}

/** Reads the three lists together. */
export async function readWorkingLists(): Promise<WorkingLists> {
  const [dossiers, clients, movements] = await Promise.all([
    readList<Dossier>('/native/rentals'),
    readList<Client>('/native/rental-clients'),
    readList<Movement>('/native/rental-movements'),
  ]);
  return { dossiers, clients, movements };
}
