import { todayDate } from '../calc/dates';
import type { Client, Dossier, Movement } from '../calc/records';
import type { AgencyIdentity } from '../modes/agencyIdentity';
import { readVehicles } from '../screens/fleet/fleetRequests';
import { buildCessionAttestation } from './cessionAttestation';
import { browserOpener, clientOfDossier, readDossierMovements } from './printDossierSummary';
import { dossierMovements, totalPaid } from './summaryFigures';
import { openSummaryWindow } from './summaryWindow';

export const ATTESTATION_UNREADABLE = 'Impossible de lire le dossier ou son véhicule : l’attestation n’a pas été ouverte.';
export const NO_CEDED_VEHICLE = 'Aucun véhicule du parc n’a été cédé par ce dossier.';

export interface AttestationRequest {
  dossier: Dossier;
  clients: readonly Client[];
  agency: AgencyIdentity;
}

/** The closing day: the handover's date, else the dossier's closure movement. */
function closingDate(cededDate: string | null, movements: readonly Movement[]): string {
  if (cededDate) return cededDate;
  const closure = [...movements].reverse().find((movement) => movement.type === 'cloture');
  return closure?.movement_date ?? '';
}

/** Reads the dossier's vehicle and movements, then opens the attestation through the summary's printing path. */
export async function printCessionAttestation({ dossier, clients, agency }: AttestationRequest, opener = browserOpener): Promise<void> {
  let vehicles;
  let movements: Movement[];
  try {
    [vehicles, movements] = await Promise.all([readVehicles(), readDossierMovements(dossier.id)]);
  } catch (failure) {
    console.error('VORA : lecture de l’attestation impossible.', failure);
    opener.showMessage(ATTESTATION_UNREADABLE);
    return;
  }
  const vehicle = vehicles.find((candidate) => candidate.id === dossier.vehicle_id);
  if (!vehicle) {
    opener.showMessage(NO_CEDED_VEHICLE);
    return;
  }
  const own = dossierMovements(dossier.id, movements);
  const html = buildCessionAttestation({
    dossier,
    client: clientOfDossier(dossier, clients),
    vehicle,
    agency,
    totalPaid: totalPaid(own),
    closingDate: closingDate(vehicle.ceded_rental_id === dossier.id ? vehicle.ceded_date : null, own),
    today: todayDate(),
  });
  openSummaryWindow(html, opener);
}
