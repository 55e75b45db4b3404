import { requestJson } from '../bridge/readJson';
import { todayDate } from '../calc/dates';
import type { Deposit } from '../calc/depositKinds';
import type { Client, Dossier } from '../calc/records';
import type { AgencyIdentity } from '../modes/agencyIdentity';
import { nativeSettings, type SettingsPort } from '../modes/settingsPort';
import { readDossierDeposits } from '../screens/deposits/depositRequests';
import { buildContractDocument, CLAUSE_KEYS, contractMode, type ContractVehicle } from './contractDocument';
import { vehicleOfAnswer } from './contractVehicle';
import { browserOpener, clientOfDossier } from './printDossierSummary';
import { openSummaryWindow, type WindowOpener } from './summaryWindow';

export const CONTRACT_UNREADABLE = 'Impossible de lire la caution ou les clauses du dossier : le contrat n’a pas été ouvert.';

export interface ContractRequest {
  dossier: Dossier;
  clients: readonly Client[];
  agency: AgencyIdentity;
}

/**
 * The registered vehicle the dossier is tied to; none when it names none, or
 * when the register no longer holds it or cannot be read (the brand still shows).
 */
async function readVehicle(dossier: ContractRequest['dossier']): Promise<ContractVehicle | null> {
  const id = Number(dossier.vehicle_id);
  if (!Number.isInteger(id) || id <= 0) return null;
  try {
    const answer = await requestJson('/native/vehicles');
    return answer.ok ? vehicleOfAnswer(answer.data, id) : null;
  } catch {
    return null;
  }
}

async function readClauses(dossier: Dossier, settings: SettingsPort): Promise<string> {
  const read = await settings.read(CLAUSE_KEYS[contractMode(dossier)]);
  if (!read.ok) throw new Error('lecture des clauses refusée');
  return read.value ?? '';
}

/** Reads the dossier's deposits, its clauses and its vehicle, then opens its contract in a new window to print. */
export async function printContract({ dossier, clients, agency }: ContractRequest, opener: WindowOpener = browserOpener, settings: SettingsPort = nativeSettings): Promise<void> {
  let deposits: Deposit[] | null;
  let clauses: string;
  try {
    [deposits, clauses] = await Promise.all([readDossierDeposits(dossier.id), readClauses(dossier, settings)]);
    if (deposits === null) throw new Error('lecture des cautions refusée');
  } catch (failure) {
    console.error('VORA : lecture de la caution ou des clauses impossible.', failure);
    opener.showMessage(CONTRACT_UNREADABLE);
    return;
  }
  const vehicle = await readVehicle(dossier);
  const html = buildContractDocument({ dossier, client: clientOfDossier(dossier, clients), vehicle, deposits, agency, clauses, today: todayDate() });
  openSummaryWindow(html, opener);
}
