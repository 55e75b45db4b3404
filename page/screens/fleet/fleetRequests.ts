import { errorText, requestJson } from '../../bridge/readJson';
import type { Paper, PaperAlert, Service, Vehicle } from './fleetRecords';

/** The register's reads and writes through the data bridge. A refused write answers the core's message. */

export async function readVehicles(): Promise<Vehicle[]> {
  const answer = await requestJson<Vehicle[]>('/native/vehicles');
  if (!answer.ok || !Array.isArray(answer.data)) throw new Error(`lecture du parc refusée (${answer.status})`);
  return answer.data;
}

export async function readPaperAlerts(date?: string): Promise<PaperAlert[]> {
  const query = date ? `?date=${encodeURIComponent(date)}` : '';
  const answer = await requestJson<{ papers: PaperAlert[] }>(`/native/vehicles/alerts${query}`);
  if (!answer.ok || !Array.isArray(answer.data?.papers)) throw new Error(`lecture des alertes refusée (${answer.status})`);
  return answer.data.papers;
}

export async function readPapers(vehicleId: number): Promise<Paper[]> {
  const answer = await requestJson<Paper[]>(`/native/vehicles/${vehicleId}/papers`);
  if (!answer.ok || !Array.isArray(answer.data)) throw new Error(`lecture des papiers refusée (${answer.status})`);
  return answer.data;
}

export async function readServices(vehicleId: number): Promise<{ services: Service[]; total_cost: number }> {
  const answer = await requestJson<{ services: Service[]; total_cost: number }>(`/native/vehicles/${vehicleId}/services`);
  if (!answer.ok || !Array.isArray(answer.data?.services)) throw new Error(`lecture des entretiens refusée (${answer.status})`);
  return answer.data;
}

/** Null when the write was taken; else the message to show. */
export async function writeFleet(path: string, method: 'POST' | 'PUT' | 'DELETE', body?: unknown): Promise<string | null> {
  try {
    const answer = await requestJson(path, method, body);
    if (answer.ok) return null;
    return errorText(answer.data) || `Enregistrement refusé (${answer.status}).`;
  } catch (failure) {
    console.error('VORA : écriture du parc impossible.', failure);
    return 'Erreur lors de l’enregistrement dans le parc.';
  }
}
