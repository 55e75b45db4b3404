import { workingDaysBetween } from '../../calc/dates';
import { paidToday } from '../../calc/dues';
import type { Movement } from '../../calc/records';
import { nowStamp, today } from '../clock';
import { dossierFigures, withFigures } from '../dossierFigures';
import { nextId } from '../idCounters';
import { cleanText, findById, isGiven, isPlainObject, member, numberOf, withoutId, type StoredRecord } from '../recordValues';
import type { StoreDocument } from '../storeDocument';
import { heldAmounts } from './deposits';
import { addMovement } from './movementWriter';
import { strictIdList } from '../requestParts';
import { INVALID_IDS } from './movementViews';
import { answered, refused, SUCCESS, type RouteAnswer, type RouteCall } from './routeCall';
import { idOrNull } from './fleet/fleetValues';
import { heldRefusal, openHolder, refusalToHold } from './fleet/vehicleHolding';

export const DOSSIER_NOT_FOUND = 'Location introuvable.';
export const TAKEOVER_FLAG = 'ANCIEN_CONTRAT_CAHIER';
export const CREATION_NOTE = 'Création du dossier location';
export const BACKUP_NOTE_PREFIX = 'BACKUP_JSON:';

/** Open dossiers first, then the highest id first. */
function listingOrder(a: StoredRecord, b: StoredRecord): number {
  return numberOf(a.is_completed) - numberOf(b.is_completed) || numberOf(b.id) - numberOf(a.id);
}

/**
 * GET /api/rentals, each dossier with its figures; with ?paid_today=1 also what it was paid today;
 * with ?ids=I1,I2,… only the dossiers of these ids, in the list's order.
 */
export function listDossiers(call: RouteCall): RouteAnswer {
  const day = today();
  const withPaidToday = call.query.value('paid_today') === '1';
  const chosen = call.query.value('ids') === '' ? null : strictIdList(call.query.value('ids'));
  if (chosen === null && call.query.value('ids') !== '') return refused(400, INVALID_IDS);
  const movements = call.document.rental_movements as unknown as Movement[];
  const wanted = chosen && new Set(chosen);
  const dossiers = wanted ? call.document.rentals.filter((dossier) => wanted.has(numberOf(dossier.id))) : call.document.rentals;
  const held = heldAmounts(call.document);
  const listed = [...dossiers].sort(listingOrder).map((dossier) => {
    const figures = { ...withFigures(dossier, day), deposit_held: held.get(numberOf(dossier.id)) ?? 0 };
    return withPaidToday ? { ...figures, paid_today: paidToday(dossier.id, movements, day) } : figures;
  });
  return answered(listed);
}

/** The current remaining days of a paper-ledger takeover, or null for an ordinary creation. */
function initialRemainingDays(body: unknown): number | null {
  const value = member(body, 'initial_remaining_days');
  return isGiven(value) ? Math.max(0, numberOf(value)) : null;
}

function takeoverNote(days: number, realStart: string): string {
  return `Reprise ancien contrat depuis cahier : reste actuel ${days} jour(s), vraie date de départ ${realStart || 'non saisie'}. Les dates début/fin du haut restent historiques.`;
}

/** POST /api/rentals: the dossier and its creation movement. */
export function createDossier(call: RouteCall): RouteAnswer {
  const { body, document } = call;
  const vehicleId = idOrNull(body, 'vehicle_id');
  const vehicleRefusal = vehicleId === null ? null : refusalToHold(document, vehicleId, null);
  if (vehicleRefusal) return vehicleRefusal;
  const takeoverDays = initialRemainingDays(body);
  const statedDays = numberOf(member(body, 'contract_days'));
  const computedDays = statedDays !== 0 ? statedDays : workingDaysBetween(String(member(body, 'start_date') ?? ''), String(member(body, 'end_date') ?? ''));
  const contractDays = takeoverDays ?? computedDays;
  const realStart = cleanText(member(body, 'old_real_start_date'));
  const notes = takeoverDays === null ? cleanText(member(body, 'notes')) : realStart ? `${TAKEOVER_FLAG}|DEPART=${realStart}` : TAKEOVER_FLAG;
  const clientId = member(body, 'client_id');
  const dossier: StoredRecord = {
    id: nextId(document, 'rentals'),
    client_id: isGiven(clientId) && clientId !== 0 ? clientId : null,
    name: cleanText(member(body, 'name')),
    brand: cleanText(member(body, 'brand')),
    daily_rate: numberOf(member(body, 'daily_rate')),
    type: member(body, 'type') || 'moto',
    start_date: member(body, 'start_date') || today(),
    end_date: member(body, 'end_date') ?? '',
    contract_days: contractDays,
    paid_days: 0,
    notes,
    is_completed: 0,
    created_at: nowStamp(),
    vehicle_id: vehicleId,
  };
  document.rentals.push(dossier);
  addMovement(document, dossier, {
    movement_date: realStart || String(dossier.start_date),
    type: 'creation',
    amount: 0,
    days_count: 0,
    remaining_days: contractDays,
    remaining_amount: Math.max(0, contractDays * numberOf(dossier.daily_rate)),
    note: takeoverDays === null ? CREATION_NOTE : takeoverNote(contractDays, realStart),
  });
  return answered({ id: dossier.id });
}

/** The record as compact JSON with its members in name order, as saved in a modification's note. */
function recordText(dossier: StoredRecord): string {
  return JSON.stringify(Object.fromEntries(Object.entries(dossier).sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0))));
}

function completedFlag(value: unknown): number {
  return value === true || (typeof value === 'number' && value !== 0) ? 1 : 0;
}

/**
 * A vehicle newly named must exist and be held by no other open dossier; the one the dossier already names
 * is kept without a check, unless the change reopens a closed dossier: then no other open dossier may hold it.
 */
function refusalOfVehicleChange(document: StoreDocument, dossier: StoredRecord, vehicleId: number | null, completed: number): RouteAnswer | null {
  if (vehicleId === null) return null;
  const ownId = numberOf(dossier.id);
  if (vehicleId !== dossier.vehicle_id) return refusalToHold(document, vehicleId, ownId);
  if (completed !== 0 || numberOf(dossier.is_completed) === 0) return null;
  const holder = openHolder(document, vehicleId, ownId);
  return holder ? heldRefusal(holder) : null;
}

/** PUT /api/rentals/{id}: a modification movement keeping the record as it was, then the members sent. */
export function modifyDossier(call: RouteCall): RouteAnswer {
  const { body, document } = call;
  const dossier = findById(document.rentals, call.id);
  if (!dossier) return refused(404, DOSSIER_NOT_FOUND);
  const vehicleId = idOrNull(body, 'vehicle_id');
  const completed = completedFlag(member(body, 'is_completed'));
  const vehicleRefusal = refusalOfVehicleChange(document, dossier, vehicleId, completed);
  if (vehicleRefusal) return vehicleRefusal;
  const before = dossierFigures(dossier, today());
  addMovement(document, dossier, {
    movement_date: today(),
    type: 'modification',
    amount: 0,
    days_count: 0,
    remaining_days: before.remaining_days,
    remaining_amount: before.remaining_amount,
    note: BACKUP_NOTE_PREFIX + recordText(dossier),
  });
  const { id } = dossier;
  if (isPlainObject(body)) Object.assign(dossier, body);
  dossier.id = id;
  dossier.is_completed = completed;
  dossier.vehicle_id = vehicleId;
  return SUCCESS;
}

/** DELETE /api/rentals/{id}: the dossier goes, its movements stay as they are. */
export function deleteDossier(call: RouteCall): RouteAnswer {
  call.document.rentals = withoutId(call.document.rentals, call.id);
  return SUCCESS;
}
