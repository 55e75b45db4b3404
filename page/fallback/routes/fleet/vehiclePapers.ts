import { nowStamp } from '../../clock';
import { nextId } from '../../idCounters';
import { bodyText, findById, numberOf, textOf, withoutId, type StoredRecord } from '../../recordValues';
import { answered, refused, SUCCESS, type RouteAnswer, type RouteCall } from '../routeCall';
import { calendarDay } from '../reportPeriod';
import { inNameOrder } from './fleetValues';
import { VEHICLE_NOT_FOUND } from './vehicleHolding';

export const PAPER_KINDS = ['assurance', 'visite_technique', 'carte_grise', 'autre'] as const;
export const UNKNOWN_PAPER_KIND = 'Type de papier inconnu.';
export const INVALID_VALIDITY = 'Date de validité invalide.';
export const PAPER_NOT_FOUND = 'Papier introuvable.';

const blankOrDay = (text: string) => text === '' || calendarDay(text) !== null;

/** Latest end first, then the newest. */
function paperOrder(a: StoredRecord, b: StoredRecord): number {
  const [x, y] = [textOf(a.valid_until), textOf(b.valid_until)];
  return x < y ? 1 : x > y ? -1 : numberOf(b.id) - numberOf(a.id);
}

/** GET /api/vehicles/{id}/papers */
export function listPapers(call: RouteCall): RouteAnswer {
  const { document, id } = call;
  if (!findById(document.vehicles, id)) return refused(404, VEHICLE_NOT_FOUND);
  return answered(document.vehicle_papers.filter((paper) => paper.vehicle_id === id).sort(paperOrder));
}

/** POST /api/vehicles/{id}/papers */
export function addPaper(call: RouteCall): RouteAnswer {
  const { document, id, body } = call;
  if (!findById(document.vehicles, id)) return refused(404, VEHICLE_NOT_FOUND);
  const paper = {
    kind: bodyText(body, 'kind'),
    number: bodyText(body, 'number'),
    valid_from: bodyText(body, 'valid_from'),
    valid_until: bodyText(body, 'valid_until'),
    note: bodyText(body, 'note'),
  };
  if (!(PAPER_KINDS as readonly string[]).includes(paper.kind)) return refused(400, UNKNOWN_PAPER_KIND);
  if (!blankOrDay(paper.valid_from) || !blankOrDay(paper.valid_until)) return refused(400, INVALID_VALIDITY);
  const stored = inNameOrder({ id: nextId(document, 'vehicle_papers'), vehicle_id: id, ...paper, created_at: nowStamp() });
  document.vehicle_papers.push(stored);
  return answered({ id: stored.id });
}

/** DELETE /api/vehicle-papers/{id} */
export function deletePaper(call: RouteCall): RouteAnswer {
  const { document, id } = call;
  if (!findById(document.vehicle_papers, id)) return refused(404, PAPER_NOT_FOUND);
  document.vehicle_papers = withoutId(document.vehicle_papers, id);
  return SUCCESS;
}
