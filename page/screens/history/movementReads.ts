import { requestJson } from '../../bridge/readJson';
import type { Movement } from '../../calc/records';
import type { HistoryFilter } from './visibleMovements';

/** The first of the visible ids, and the count of them all. */
export interface FirstIds {
  ids: number[];
  total: number;
}

/** The core answers at most this many records per request. */
export const RECORDS_PER_REQUEST = 1000;

const MOVEMENTS_PATH = '/native/rental-movements';

/** The core's view of the visible movements: their ids, in the order the table shows them (the first ones only, with a count). */
export function visibleIdsPath(filter: HistoryFilter, first?: number): string {
  const query = [
    'view=ids',
    `types=${filter.modeIds.map(encodeURIComponent).join(',')}`,
    `text=${encodeURIComponent(filter.textFilter)}`,
    `date=${encodeURIComponent(filter.dateFilter)}`,
    `sort=${encodeURIComponent(filter.sortKey)}`,
    ...(first === undefined ? [] : [`first=${first}`]),
  ];
  return `${MOVEMENTS_PATH}?${query.join('&')}`;
}

export function recordsPath(ids: readonly number[]): string {
  return `${MOVEMENTS_PATH}?ids=${ids.join(',')}`;
}

/** The visible ids; a failed read or an unreadable answer gives none. */
export async function readVisibleIds(filter: HistoryFilter): Promise<number[]> {
  try {
    const answer = await requestJson<{ ids?: unknown }>(visibleIdsPath(filter));
    const ids = answer.ok ? answer.data?.ids : undefined;
    return Array.isArray(ids) ? ids.filter((id): id is number => Number.isInteger(id)) : [];
  } catch {
    return [];
  }
}

/** The first visible ids and how many there are in all; rejects when the read fails or answers no count. */
export async function readFirstIds(filter: HistoryFilter, first: number): Promise<FirstIds> {
  const answer = await requestJson<{ ids?: unknown; total?: unknown }>(visibleIdsPath(filter, first));
  const ids = answer.ok ? answer.data?.ids : undefined;
  const total = answer.ok ? answer.data?.total : undefined;
  if (!Array.isArray(ids) || typeof total !== 'number' || !Number.isInteger(total) || total < ids.length) {
    throw new Error(`lecture des premières lignes refusée (${answer.status})`);
  }
  return { ids: ids.filter((id): id is number => Number.isInteger(id)), total };
}

/** The records of these ids, in as many requests as needed; rejects when a read fails. */
export async function readMovementRecords(ids: readonly number[]): Promise<Movement[]> {
  const batches: number[][] = [];
  for (let start = 0; start < ids.length; start += RECORDS_PER_REQUEST) {
    batches.push(ids.slice(start, start + RECORDS_PER_REQUEST));
  }
  const answers = await Promise.all(batches.map((batch) => requestJson<Movement[]>(recordsPath(batch))));
  return answers.flatMap((answer) => {
    if (!answer.ok || !Array.isArray(answer.data)) throw new Error(`lecture des mouvements refusée (${answer.status})`);
    return answer.data;
  });
}
