import { findById, isPlainObject, numberOf, textOf, withoutId, type StoredRecord } from '../recordValues';
import { BACKUP_NOTE_PREFIX, DOSSIER_NOT_FOUND } from './dossierRoutes';
import { answered, refused, type RouteAnswer, type RouteCall } from './routeCall';
import { heldRefusal, openHolder, takeBackCession } from './fleet/vehicleHolding';

export const NOTHING_TO_UNDO = 'Aucune modification ou versement à annuler pour ce dossier.';
export const BACKUP_MISSING = 'Sauvegarde de l’ancienne information introuvable.';
export const MODIFICATION_UNDONE = 'Dernière modification annulée. Les anciennes informations du dossier ont été rétablies.';
export const PAYMENT_UNDONE = 'Dernier versement annulé. Le reste à payer a été recalculé automatiquement.';

const UNDOABLE_TYPES = new Set(['versement', 'paiement_capitaux', 'modification']);

/** The dossier's payment or modification with the highest id. */
function lastChange(movements: readonly StoredRecord[], dossierId: number): StoredRecord | undefined {
  let last: StoredRecord | undefined;
  for (const movement of movements) {
    if (Number(movement.rental_id) !== dossierId || !UNDOABLE_TYPES.has(textOf(movement.type))) continue;
    if (!last || numberOf(movement.id) > numberOf(last.id)) last = movement;
  }
  return last;
}

/** What a modification's note saved: its JSON value, or nothing when the note holds no JSON. */
function savedRecord(note: string): { value: unknown } | null {
  const text = note.startsWith(BACKUP_NOTE_PREFIX) ? note.slice(BACKUP_NOTE_PREFIX.length) : note;
  try {
    return { value: JSON.parse(text) };
  } catch {
    return null;
  }
}

/** POST /api/rentals/{id}/undo-last-change: the last payment or modification, newest first. */
export function undoLastChange(call: RouteCall): RouteAnswer {
  const { document, id } = call;
  const change = lastChange(document.rental_movements, id);
  if (!change) return refused(404, NOTHING_TO_UNDO);
  const dossier = findById(document.rentals, id);
  if (!dossier) return refused(404, DOSSIER_NOT_FOUND);

  if (change.type === 'modification') {
    const saved = savedRecord(textOf(change.note));
    if (saved === null) return refused(400, BACKUP_MISSING);
    // The vehicle the saved row names may since have gone to another open dossier.
    const savedVehicle = isPlainObject(saved.value) && typeof saved.value.vehicle_id === 'number' ? saved.value.vehicle_id : null;
    const holder = savedVehicle === null ? undefined : openHolder(document, savedVehicle, id);
    if (holder) return heldRefusal(holder);
    const dossierId = dossier.id;
    if (isPlainObject(saved.value)) Object.assign(dossier, saved.value);
    dossier.id = dossierId;
    dossier.vehicle_id = savedVehicle;
    document.rental_movements = withoutId(document.rental_movements, numberOf(change.id));
    return answered({ success: true, message: MODIFICATION_UNDONE });
  }

  // A closed dossier holds no vehicle: reopened, it takes back the one it names, unless another open dossier holds it by then.
  const reopenedVehicle = numberOf(dossier.is_completed) !== 0 && typeof dossier.vehicle_id === 'number' ? dossier.vehicle_id : null;
  const reopenHolder = reopenedVehicle === null ? undefined : openHolder(document, reopenedVehicle, id);
  if (reopenHolder) return heldRefusal(reopenHolder);
  dossier.paid_days = Math.max(0, numberOf(dossier.paid_days) - numberOf(change.days_count));
  dossier.is_completed = 0;
  const changeId = numberOf(change.id);
  document.rental_movements = document.rental_movements.filter(
    (movement) =>
      numberOf(movement.id) !== changeId &&
      !(movement.type === 'cloture' && Number(movement.rental_id) === id && numberOf(movement.id) > changeId),
  );
  // The reopened dossier holds its vehicle again: a handover its closure made is taken back.
  takeBackCession(document, id);
  return answered({ success: true, message: PAYMENT_UNDONE });
}
