import { findById, numberOf, textOf, type StoredRecord } from '../../recordValues';
import type { StoreDocument } from '../../storeDocument';
import { refused, type RouteAnswer } from '../routeCall';

export const VEHICLE_NOT_FOUND = 'Véhicule introuvable.';

/** The open dossier (lowest id) that holds the vehicle, other than `except`. */
export function openHolder(document: StoreDocument, vehicleId: number, except: number | null = null): StoredRecord | undefined {
  let holder: StoredRecord | undefined;
  for (const dossier of document.rentals) {
    if (dossier.vehicle_id !== vehicleId || numberOf(dossier.is_completed) !== 0 || numberOf(dossier.id) === except) continue;
    if (!holder || numberOf(dossier.id) < numberOf(holder.id)) holder = dossier;
  }
  return holder;
}

/** 409: the open dossier `holder` holds the vehicle. */
export function heldRefusal(holder: StoredRecord): RouteAnswer {
  return refused(409, `Ce véhicule est déjà loué à ${textOf(holder.name)}.`);
}

/** 404 for an unknown vehicle, 409 when another open dossier holds it; null when the dossier may take it. */
export function refusalToHold(document: StoreDocument, vehicleId: number, ownId: number | null): RouteAnswer | null {
  if (!findById(document.vehicles, vehicleId)) return refused(404, VEHICLE_NOT_FOUND);
  const holder = openHolder(document, vehicleId, ownId);
  return holder ? heldRefusal(holder) : null;
}

/** The vehicle becomes the client's, its status before kept for an undo; a ceded vehicle is left. */
export function cedeVehicle(document: StoreDocument, vehicleId: number, rentalId: number, date: string): void {
  const vehicle = findById(document.vehicles, vehicleId);
  if (!vehicle || vehicle.status === 'cede') return;
  Object.assign(vehicle, { status_before_cession: vehicle.status, status: 'cede', ceded_rental_id: rentalId, ceded_date: date });
}

/** Undoes the handover made by that dossier's closure, if any. */
export function takeBackCession(document: StoreDocument, rentalId: number): void {
  for (const vehicle of document.vehicles) {
    if (vehicle.ceded_rental_id !== rentalId || vehicle.status !== 'cede') continue;
    Object.assign(vehicle, { status: textOf(vehicle.status_before_cession) || 'disponible', status_before_cession: null, ceded_rental_id: null, ceded_date: null });
  }
}
