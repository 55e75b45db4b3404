import { nowStamp } from '../../clock';
import { nextId } from '../../idCounters';
import { findById, numberOf, textOf, withoutId, type StoredRecord } from '../../recordValues';
import type { StoreDocument } from '../../storeDocument';
import { answered, refused, SUCCESS, type RouteAnswer, type RouteCall } from '../routeCall';
import { inNameOrder } from './fleetValues';
import { readVehicleFields, refusalOfFields } from './vehicleFields';
import { openHolder, VEHICLE_NOT_FOUND } from './vehicleHolding';

const byId = (a: StoredRecord, b: StoredRecord) => numberOf(a.id) - numberOf(b.id);

type NextPaper = { kind: string; until: string };

/** For each vehicle, the latest end of each kind of paper that has one. */
function latestPaperEnds(document: StoreDocument): Map<unknown, Map<string, string>> {
  const ends = new Map<unknown, Map<string, string>>();
  for (const paper of document.vehicle_papers) {
    const until = textOf(paper.valid_until);
    if (until === '') continue;
    const latest = ends.get(paper.vehicle_id) ?? new Map<string, string>();
    ends.set(paper.vehicle_id, latest);
    const kind = textOf(paper.kind);
    if (until > (latest.get(kind) ?? '')) latest.set(kind, until);
  }
  return ends;
}

/** Among the latest paper of each kind, the one that ends first. */
function nextPaper(latest: Map<string, string> | undefined): NextPaper | null {
  let next: NextPaper | null = null;
  for (const [kind, until] of latest ?? []) {
    if (!next || until < next.until || (until === next.until && kind < next.kind)) next = { kind, until };
  }
  return next;
}

/** Each vehicle's services' costs added up, in the order they were recorded. */
function servicesTotals(document: StoreDocument): Map<unknown, number> {
  const totals = new Map<unknown, number>();
  for (const service of document.vehicle_services) totals.set(service.vehicle_id, (totals.get(service.vehicle_id) ?? 0) + numberOf(service.cost));
  return totals;
}

/** GET /api/vehicles: every vehicle with the open dossier that holds it, its next paper to end and its services' total. */
export function listVehicles(call: RouteCall): RouteAnswer {
  const { document } = call;
  const paperEnds = latestPaperEnds(document);
  const totals = servicesTotals(document);
  const listed = [...document.vehicles].sort(byId).map((vehicle) => {
    const id = numberOf(vehicle.id);
    const next = nextPaper(paperEnds.get(id));
    return inNameOrder({
      ...vehicle,
      current_rental_id: openHolder(document, id)?.id ?? null,
      next_paper_kind: next?.kind ?? null,
      next_paper_until: next?.until ?? null,
      services_total: totals.get(id) ?? 0,
    });
  });
  return answered(listed);
}

/** POST /api/vehicles */
export function createVehicle(call: RouteCall): RouteAnswer {
  const { document } = call;
  const fields = readVehicleFields(call.body);
  const refusal = refusalOfFields(document, fields, null);
  if (refusal) return refusal;
  const vehicle = inNameOrder({
    id: nextId(document, 'vehicles'),
    ...fields,
    ceded_rental_id: null,
    ceded_date: null,
    status_before_cession: null,
    created_at: nowStamp(),
  });
  document.vehicles.push(vehicle);
  return answered({ id: vehicle.id });
}

/** PUT /api/vehicles/{id}: the members sent replace the vehicle's; a ceded vehicle stays ceded. */
export function updateVehicle(call: RouteCall): RouteAnswer {
  const { document } = call;
  const vehicle = findById(document.vehicles, call.id);
  if (!vehicle) return refused(404, VEHICLE_NOT_FOUND);
  const storedStatus = textOf(vehicle.status);
  const fields = readVehicleFields(call.body);
  if (storedStatus === 'cede') fields.status = 'cede';
  const refusal = refusalOfFields(document, fields, call.id, storedStatus);
  if (refusal) return refusal;
  Object.assign(vehicle, fields);
  return SUCCESS;
}

/** DELETE /api/vehicles/{id}: refused while an open dossier holds it; its papers and services go with it. */
export function deleteVehicle(call: RouteCall): RouteAnswer {
  const { document, id } = call;
  if (!findById(document.vehicles, id)) return refused(404, VEHICLE_NOT_FOUND);
  const holder = openHolder(document, id);
  if (holder) return refused(409, `Ce véhicule est lié au dossier en cours de ${textOf(holder.name)}.`);
  document.vehicles = withoutId(document.vehicles, id);
  document.vehicle_papers = document.vehicle_papers.filter((paper) => paper.vehicle_id !== id);
  document.vehicle_services = document.vehicle_services.filter((service) => service.vehicle_id !== id);
  return SUCCESS;
}
