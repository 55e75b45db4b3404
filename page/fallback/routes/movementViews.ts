import type { Movement } from '../../calc/records';
import { isHistorySortKey } from '../../screens/history/sortMovements';
import { visibleMovements } from '../../screens/history/visibleMovements';
import { numberOf, textOf, type StoredRecord } from '../recordValues';
import { strictDecimal, strictIdList, type QueryParameters } from '../requestParts';
import { answered, refused, type RouteAnswer } from './routeCall';

/**
 * The lighter reads of the movement list, chosen by query parameters, answered
 * as the desktop core answers them: the first of view=ids, ids and rental_id
 * that is given and not empty decides.
 */

export const INVALID_IDS = 'Paramètre ids invalide.';
export const INVALID_RENTAL_ID = 'Paramètre rental_id invalide.';

/** The core's listing order, on which the history's own sorts keep their ties: newest date, then highest id. */
function coreListingOrder(movements: readonly StoredRecord[]): StoredRecord[] {
  return [...movements].sort((a, b) => {
    const dateA = textOf(a.movement_date);
    const dateB = textOf(b.movement_date);
    if (dateA !== dateB) return dateA < dateB ? 1 : -1;
    return numberOf(b.id) - numberOf(a.id);
  });
}

/** The `first` parameter: a count written in digits only, or null for every id. */
function firstCount(query: QueryParameters): number | null {
  const text = query.value('first');
  return /^[0-9]+$/.test(text) ? Number(text) : null;
}

/** Every id, or with a count, the first ones and how many there are in all. */
function idsAnswer(ids: readonly number[], first: number | null): RouteAnswer {
  return answered(first === null ? { ids } : { ids: ids.slice(0, first), total: ids.length });
}

/**
 * ?view=ids: the ids the history panel shows for the open mode's tabs, filters and sort, in its order
 * (&first=N: only the first N, with the count of all).
 */
function visibleIds(movements: readonly StoredRecord[], query: QueryParameters): RouteAnswer {
  const types = query.value('types');
  const first = firstCount(query);
  if (types === '') return idsAnswer([], first);
  const sort = query.value('sort');
  const shown = visibleMovements(coreListingOrder(movements) as unknown as Movement[], {
    modeIds: types.split(','),
    textFilter: query.value('text'),
    dateFilter: query.value('date'),
    sortKey: isHistorySortKey(sort) ? sort : 'date_desc',
  });
  return idsAnswer(
    shown.map((movement) => movement.id),
    first,
  );
}

/** ?ids=I1,I2,…: the records of these ids in the order asked, unknown ids left out. */
function movementsById(movements: readonly StoredRecord[], list: string): RouteAnswer {
  const ids = strictIdList(list);
  if (ids === null) return refused(400, INVALID_IDS);
  const byId = new Map<number, StoredRecord>();
  for (const movement of movements) if (!byId.has(Number(movement.id))) byId.set(Number(movement.id), movement);
  return answered(ids.flatMap((id) => byId.get(id) ?? []));
}

/** ?rental_id=N: one dossier's movements, newest date first. */
function dossierMovements(movements: readonly StoredRecord[], text: string): RouteAnswer {
  const id = strictDecimal(text);
  if (id === null) return refused(400, INVALID_RENTAL_ID);
  const own = movements.filter((movement) => movement.rental_id !== null && movement.rental_id !== undefined && Number(movement.rental_id) === id);
  return answered(coreListingOrder(own));
}

/** The view the query asks for, or null for the whole list. */
export function movementView(movements: readonly StoredRecord[], query: QueryParameters): RouteAnswer | null {
  if (query.value('view') === 'ids') return visibleIds(movements, query);
  if (query.value('ids') !== '') return movementsById(movements, query.value('ids'));
  if (query.value('rental_id') !== '') return dossierMovements(movements, query.value('rental_id'));
  return null;
}
