import type { Movement } from '../calc/records';
import { numberOr0, PAYMENT_TYPES } from '../calc/records';
import type { AgencyIdentity } from '../modes/agencyIdentity';

export const DEFAULT_AGENCY_NAME = 'AGENCE / INDIVIDUEL DE LOCATION';

/** The raison sociale, or else the owner's nom and prénoms, or else the generic name. */
export function agencyName(agency: AgencyIdentity): string {
  if (agency.raison_sociale) return agency.raison_sociale;
  const person = `${agency.nom} ${agency.prenoms}`.trim();
  return person || DEFAULT_AGENCY_NAME;
}

/** Sum of the payments (simple payments and capital settlements) among the movements. */
export function totalPaid(movements: readonly Movement[]): number {
  return movements.filter((movement) => PAYMENT_TYPES.has(movement.type ?? '')).reduce((sum, movement) => sum + numberOr0(movement.amount), 0);
}

function byDateThenId(a: Movement, b: Movement): number {
  const dateA = a.movement_date ?? '';
  const dateB = b.movement_date ?? '';
  if (dateA !== dateB) return dateA < dateB ? -1 : 1;
  return numberOr0(a.id) - numberOr0(b.id);
}

/** The dossier's own movements, oldest date first, equal dates in the order of their ids. */
export function dossierMovements(dossierId: unknown, movements: readonly Movement[]): Movement[] {
  const id = Number(dossierId);
  return movements.filter((movement) => Number(movement.rental_id) === id).sort(byDateThenId);
}
