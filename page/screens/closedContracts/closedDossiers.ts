import type { Dossier } from '../../calc/records';
import { DAILY_FLAG, hasFlag, ONE_TIME_FLAG } from '../../calc/notes';
import { formatDate } from '../../calc/format';

/** The closed dossiers of the mode's tabs, in the order of the list. */
export function closedDossiersOfMode(dossiers: readonly Dossier[], modeIds: readonly string[]): Dossier[] {
  const ids = new Set(modeIds);
  return dossiers.filter((dossier) => Number(dossier.is_completed) === 1 && ids.has(dossier.type ?? ''));
}

/** "{brand} · {start} → {end}", both dates as shown everywhere. */
export function contractLine(dossier: Dossier): string {
  return `${dossier.brand ?? ''} · ${formatDate(dossier.start_date)} → ${formatDate(dossier.end_date)}`;
}

/** A closed sale-rental that held a vehicle of the register: its handover can be attested. */
export function offersAttestation(dossier: Dossier): boolean {
  const notes = dossier.notes ?? '';
  return typeof dossier.vehicle_id === 'number' && !hasFlag(notes, DAILY_FLAG) && !hasFlag(notes, ONE_TIME_FLAG);
}
