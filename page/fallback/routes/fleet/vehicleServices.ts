import { nowStamp } from '../../clock';
import { nextId } from '../../idCounters';
import { bodyText, findById, newestFirst, numberOf, textOf, wholeNumber, withoutId, type StoredRecord } from '../../recordValues';
import type { StoreDocument } from '../../storeDocument';
import { answered, refused, SUCCESS, type RouteAnswer, type RouteCall } from '../routeCall';
import { calendarDay } from '../reportPeriod';
import { inNameOrder, shownDay, wholeOrNull } from './fleetValues';
import { VEHICLE_NOT_FOUND } from './vehicleHolding';

export const SERVICE_KINDS = ['vidange', 'pneus', 'freins', 'reparation', 'autre'] as const;
export const UNKNOWN_SERVICE_KIND = 'Type d’entretien inconnu.';
export const INVALID_SERVICE_DATE = 'Date de l’entretien invalide.';
export const SERVICE_NOT_FOUND = 'Entretien introuvable.';

/** The highest odometer reading recorded on that date or before it. */
function highestReadingUntil(document: StoreDocument, vehicleId: number, date: string): StoredRecord | undefined {
  let highest: StoredRecord | undefined;
  for (const service of document.vehicle_services) {
    if (service.vehicle_id !== vehicleId || typeof service.odometer !== 'number' || textOf(service.date) > date) continue;
    if (!highest || service.odometer > numberOf(highest.odometer) || (service.odometer === highest.odometer && textOf(service.date) > textOf(highest.date))) highest = service;
  }
  return highest;
}

/** GET /api/vehicles/{id}/services: newest first, with their total cost. */
export function listServices(call: RouteCall): RouteAnswer {
  const { document, id } = call;
  if (!findById(document.vehicles, id)) return refused(404, VEHICLE_NOT_FOUND);
  const services = document.vehicle_services.filter((service) => service.vehicle_id === id).sort(newestFirst);
  return answered({ services, total_cost: services.reduce((total, service) => total + numberOf(service.cost), 0) });
}

/** POST /api/vehicles/{id}/services: an odometer reading never goes below one of an earlier or the same day. */
export function addService(call: RouteCall): RouteAnswer {
  const { document, id, body } = call;
  if (!findById(document.vehicles, id)) return refused(404, VEHICLE_NOT_FOUND);
  const service = {
    date: bodyText(body, 'date'),
    kind: bodyText(body, 'kind'),
    cost: wholeNumber(body, 'cost'),
    odometer: wholeOrNull(body, 'odometer'),
    garage: bodyText(body, 'garage'),
    note: bodyText(body, 'note'),
  };
  if (calendarDay(service.date) === null) return refused(400, INVALID_SERVICE_DATE);
  if (!(SERVICE_KINDS as readonly string[]).includes(service.kind)) return refused(400, UNKNOWN_SERVICE_KIND);
  const last = service.odometer === null ? undefined : highestReadingUntil(document, id, service.date);
  if (last && service.odometer !== null && numberOf(last.odometer) > service.odometer) {
    return refused(400, `Le compteur ne peut pas descendre : dernier relevé ${numberOf(last.odometer)} km le ${shownDay(textOf(last.date))}.`);
  }
  const stored = inNameOrder({ id: nextId(document, 'vehicle_services'), vehicle_id: id, ...service, created_at: nowStamp() });
  document.vehicle_services.push(stored);
  return answered({ id: stored.id });
}

/** DELETE /api/vehicle-services/{id} */
export function deleteService(call: RouteCall): RouteAnswer {
  const { document, id } = call;
  if (!findById(document.vehicle_services, id)) return refused(404, SERVICE_NOT_FOUND);
  document.vehicle_services = withoutId(document.vehicle_services, id);
  return SUCCESS;
}
