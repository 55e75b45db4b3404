import type { Dossier } from '../../calc/records';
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
