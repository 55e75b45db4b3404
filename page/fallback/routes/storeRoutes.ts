import { documentOver } from '../documentStorage';
import { raiseCounters } from '../idCounters';
import { isPinRecord, isPinSetting, makePinRecord } from '../makePinRecord';
import { isPlainObject, member } from '../recordValues';
import { documentFrom, type StoreDocument } from '../storeDocument';
import { storedMethod, storedReference } from './paymentMethod';
import { answered, refused, SUCCESS, type RouteAnswer, type RouteCall } from './routeCall';

export const RESET_PHRASE = 'ENTDUXLHS IWLN';
export const WRONG_CONFIRMATION = 'Confirmation invalide.';

function replaceDocument(document: StoreDocument, replacement: StoreDocument): void {
  Object.assign(document, replacement);
}

/** GET /api/backup/…: the whole document. */
export function backup(call: RouteCall): RouteAnswer {
  return answered(call.document);
}

/** The restored document as sent: a text body is read as the JSON text of one. */
function restoredValue(body: unknown): unknown {
  if (typeof body !== 'string') return body;
  try {
    return JSON.parse(body);
  } catch (failure) {
    throw new Error(`Document de restauration illisible : ${failure instanceof Error ? failure.message : String(failure)}`);
  }
}

/** A plain PIN brought back by a document never enters the store: it is kept as its record. */
async function withPinRecords(value: unknown): Promise<unknown> {
  const settings = member(value, 'settings');
  if (!isPlainObject(value) || !isPlainObject(settings)) return value;
  const kept: Record<string, unknown> = { ...settings };
  for (const [key, text] of Object.entries(settings)) {
    if (isPinSetting(key) && typeof text === 'string' && text !== '' && !isPinRecord(text)) kept[key] = await makePinRecord(text);
  }
  return { ...value, settings: kept };
}

/**
 * Movements of a document written before payments carried their mode get no
 * mode and no reference, as in the core; an unknown mode is no mode.
 */
function withPaymentMembers(document: StoreDocument): void {
  for (const movement of document.rental_movements) {
    movement.payment_method = storedMethod(movement.payment_method);
    movement.payment_reference = storedReference(movement.payment_reference);
  }
}

/**
 * POST /api/restore/…: the default document overlaid with the members sent;
 * settings sent in another form than key → text leave the default ones. The
 * id counters are brought up to the ids restored.
 */
export async function restore(call: RouteCall): Promise<RouteAnswer> {
  const value = await withPinRecords(restoredValue(call.body));
  const restored = await documentOver(value);
  withPaymentMembers(restored);
  raiseCounters(restored);
  replaceDocument(call.document, restored);
  return SUCCESS;
}

/** POST /api/reset/all: the collections emptied and the counters started again; the settings stay. */
export function reset(call: RouteCall): RouteAnswer {
  if (member(call.body, 'confirm') !== RESET_PHRASE) return refused(400, WRONG_CONFIRMATION);
  replaceDocument(call.document, documentFrom({ settings: call.document.settings }, {}));
  return SUCCESS;
}
