import { today } from '../../clock';
import { numberOf, textOf } from '../../recordValues';
import { answered, refused, type RouteAnswer, type RouteCall } from '../routeCall';
import { calendarDay, dayNumber } from '../reportPeriod';

export const ALERT_WINDOW_DAYS = 30;
export const INVALID_ALERT_DATE = 'Date invalide.';

export interface PaperAlert {
  days_left: number;
  kind: string;
  label: string;
  plate: string | null;
  valid_until: string;
  vehicle_id: number;
}

/**
 * GET /api/vehicles/alerts?date=YYYY-MM-DD: for each vehicle still in the fleet and each kind
 * of paper, the paper that runs the longest, when it ends within 30 days or has ended; soonest first.
 */
export function paperAlerts(call: RouteCall): RouteAnswer {
  const { document } = call;
  const date = call.query.value('date').trim() || today();
  const given = calendarDay(date);
  if (given === null) return refused(400, INVALID_ALERT_DATE);
  const day = dayNumber(given);
  const latest = new Map<string, { vehicleId: number; kind: string; until: string }>();
  for (const paper of document.vehicle_papers) {
    const until = textOf(paper.valid_until);
    if (until === '') continue;
    const key = `${numberOf(paper.vehicle_id)} ${textOf(paper.kind)}`;
    const known = latest.get(key);
    if (!known || until > known.until) latest.set(key, { vehicleId: numberOf(paper.vehicle_id), kind: textOf(paper.kind), until });
  }
  const alerts: PaperAlert[] = [];
  for (const { vehicleId, kind, until } of latest.values()) {
    const vehicle = document.vehicles.find((candidate) => numberOf(candidate.id) === vehicleId);
    const ends = calendarDay(until);
    if (!vehicle || vehicle.status === 'cede' || vehicle.status === 'retire' || ends === null) continue;
    const end = dayNumber(ends);
    if (end - day > ALERT_WINDOW_DAYS) continue;
    const plate = typeof vehicle.plate === 'string' ? vehicle.plate : null;
    alerts.push({ days_left: end - day, kind, label: textOf(vehicle.label), plate, valid_until: until, vehicle_id: vehicleId });
  }
  alerts.sort((a, b) => a.days_left - b.days_left || a.vehicle_id - b.vehicle_id || (a.kind < b.kind ? -1 : a.kind > b.kind ? 1 : 0));
  return answered({ papers: alerts });
}
