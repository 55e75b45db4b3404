import { errorText, requestJson } from '../../bridge/readJson';
import type { Client } from '../../calc/records';
import { CLIENTS_PATH } from '../../screens/dataReload';
import { shrinkPhoto } from '../clientForm/shrinkPhoto';
import type { Outcome } from '../copies/copiesPort';
import type { ReductionPort } from './reducePhotos';

const UNREACHABLE = 'API indisponible.';

async function call<T>(path: string, method = 'GET', body?: unknown): Promise<Outcome<T>> {
  try {
    const answer = await requestJson<T>(path, method, body);
    if (answer.ok && answer.data !== null) return { ok: true, value: answer.data };
    return { ok: false, error: errorText(answer.data) || UNREACHABLE };
  } catch {
    return { ok: false, error: UNREACHABLE };
  }
}

/** The reduction on the application's store, the photographs shrunk in the page. */
export const nativeReduction: ReductionPort = {
  async copyStore() {
    const made = await call<{ name?: unknown }>('/native/copies/before-photo-reduction', 'POST', {});
    if (!made.ok) return made;
    return { ok: true, value: typeof made.value.name === 'string' ? made.value.name : '' };
  },
  async listClients() {
    const listed = await call<Client[]>(CLIENTS_PATH);
    return listed.ok && !Array.isArray(listed.value) ? { ok: false, error: UNREACHABLE } : listed;
  },
  readClient: (id) => call<Client>(`/native/rental-clients/${id}`),
  async writeClient(id, body) {
    const written = await call<unknown>(`/native/rental-clients/${id}`, 'PUT', body);
    return written.ok ? { ok: true, value: true } : written;
  },
  shrink: shrinkPhoto,
};
