import type { Dossier } from '../calc/records';

/**
 * The dossier list with some dossiers as read back after a change: each one
 * replaced where it stands, those no longer stored left out. The full list is
 * ordered open before closed, then newest creation first, then highest id, so a
 * dossier keeps its place as long as its closure and creation time are the
 * same; when one of them changed, or a dossier read back is not in the list,
 * the answer is null and the whole list must be read again.
 */
export function withFreshDossiers(list: readonly Dossier[], chosen: readonly number[], fresh: readonly Dossier[]): Dossier[] | null {
  const freshById = new Map(fresh.map((dossier) => [dossier.id, dossier]));
  const listed = new Set(list.map((dossier) => dossier.id));
  if (fresh.some((dossier) => !listed.has(dossier.id))) return null;
  const asked = new Set(chosen);
  const next: Dossier[] = [];
  for (const dossier of list) {
    if (!asked.has(dossier.id)) {
      next.push(dossier);
      continue;
    }
    const readBack = freshById.get(dossier.id);
    if (readBack === undefined) continue;  // deleted
    if (readBack.is_completed !== dossier.is_completed || readBack.created_at !== dossier.created_at) return null;
    next.push(readBack);
  }
  return next;
}

export interface ReadBackPorts {
  /** The day of the last full reading of the lists (null before the first). */
  fullReadDay: string | null;
  today: string;
  readChosen(ids: readonly number[]): Promise<Dossier[] | null>;
}

/**
 * The lists after a change that touched only the dossiers `ids`: those read
 * back and put in place in the lists held when the answer arrives (which a
 * reading answered meanwhile may have replaced), the clients kept. Null when
 * the whole lists must be read instead: the day changed since the last full
 * reading (every dossier's figures are computed for the day), the reading
 * failed, or a dossier moved.
 */
export async function listsWithDossiersReadBack<T extends { dossiers: Dossier[] }>(
  held: () => T,
  ids: readonly number[],
  ports: ReadBackPorts,
): Promise<T | null> {
  if (ports.fullReadDay === null || ports.fullReadDay !== ports.today) return null;
  const fresh = await ports.readChosen(ids);
  const lists = held();
  const dossiers = fresh && withFreshDossiers(lists.dossiers, ids, fresh);
  return dossiers ? { ...lists, dossiers } : null;
}
