import { COLLECTIONS, type Collection, type StoreDocument } from './storeDocument';

function counterOf(document: StoreDocument, collection: Collection): number {
  const counter = document.ids[collection];
  return Number.isFinite(counter) ? Math.floor(counter) : 0;
}

/** The highest whole id held in a collection, 0 when it holds none. */
function highestId(document: StoreDocument, collection: Collection): number {
  let highest = 0;
  for (const record of document[collection]) {
    const id = Number(record.id);
    if (Number.isFinite(id) && id > highest) highest = Math.floor(id);
  }
  return highest;
}

/**
 * Issues the next id of a collection and records it at once. An id is never
 * issued twice while its record is kept, even when the counter was left behind
 * (a restored document without counters, or with lower ones).
 */
export function nextId(document: StoreDocument, collection: Collection): number {
  const next = Math.max(counterOf(document, collection), highestId(document, collection)) + 1;
  document.ids[collection] = next;
  return next;
}

/** Brings every counter up to at least the highest id of its collection. */
export function raiseCounters(document: StoreDocument): void {
  for (const collection of COLLECTIONS) {
    const highest = highestId(document, collection);
    if (highest > counterOf(document, collection)) document.ids[collection] = highest;
  }
}
