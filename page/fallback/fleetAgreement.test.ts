import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { RequestTool, type Answer } from '../screens/history/coreEquivalence/requestTool';
import { StoreClient } from './testing/storeClient';

/**
 * The fleet register of the browser store against the desktop core
 * (build/vora-request): every answer alike, refusals and their messages
 * included, but for the creation stamps, whose form differs.
 */

type Row = Record<string, unknown>;

function withoutStamps(value: unknown): unknown {
  if (Array.isArray(value)) return value.map(withoutStamps);
  if (value === null || typeof value !== 'object') return value;
  return Object.fromEntries(Object.entries(value as Row).filter(([name]) => name !== 'created_at').map(([name, member]) => [name, withoutStamps(member)]));
}

let folder: string;
let core: RequestTool;
const browser = new StoreClient();

/** Sends to both; both must answer alike. Answers the core's answer. */
async function alike(method: string, path: string, body?: unknown): Promise<Answer> {
  const coreAnswer = await core.call(method, path, body);
  const browserAnswer = await browser.call(method, path, body);
  expect(withoutStamps(browserAnswer), `${method} ${path} ${JSON.stringify(body ?? null)}`).toEqual(withoutStamps(coreAnswer));
  return coreAnswer;
}

/** For the ledger's own routes, whose answers the two stores word apart: the same status. */
async function sameStatus(method: string, path: string, body?: unknown): Promise<void> {
  const [coreAnswer, browserAnswer] = [await core.call(method, path, body), await browser.call(method, path, body)];
  expect(browserAnswer.status, `${method} ${path}`).toBe(coreAnswer.status);
  expect(coreAnswer.status).toBe(200);
}

beforeAll(async () => {
  folder = await mkdtemp(join(tmpdir(), 'vora-fleet-'));
  core = new RequestTool(join(folder, 'fleet.db'), '2027-01-03 12:00:00');
});
afterAll(async () => {
  await core?.stop();
  if (folder) await rm(folder, { recursive: true, force: true });
});
beforeEach(() => {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(new Date(2027, 0, 3, 12, 0, 0));
});
afterEach(() => vi.useRealTimers());

const SALE = { brand: 'Honda CG 125 1234 TBA', daily_rate: 10000, type: 'moto', start_date: '2027-01-04', end_date: '2027-01-07', notes: '' };

describe('the fleet register, on Sunday 3 January 2027', () => {
  it('answers alike from the first vehicle to the handover and its undo', async () => {
    // The register's rules.
    await alike('POST', '/api/vehicles', { label: 'Honda CG 125', plate: '1234 TBA', chassis_number: 'ME4JC', colour: 'rouge', year: '2021', purchase_price: 4500000 });
    await alike('POST', '/api/vehicles', { label: 'Yamaha', plate: ' 1234-tba ' });
    await alike('POST', '/api/vehicles', { label: '  ', plate: '9 TAA' });
    await alike('POST', '/api/vehicles', { label: 'Vélo', type: 'velo', status: 'cede' });
    await alike('POST', '/api/vehicles', { label: 'Vélo', type: 'velo', status: 'volé' });
    await alike('POST', '/api/vehicles', { label: 'Vélo', type: 'velo', plate: '' });
    await alike('POST', '/api/vehicles', { label: 'Tuk-tuk', type: 'tuk_tuk', plate: '77 TAB', status: 'en_reparation' });
    await alike('PUT', '/api/vehicles/3', { label: 'Tuk-tuk Bajaj', type: 'tuk_tuk', plate: '1234TBA' });
    await alike('PUT', '/api/vehicles/3', { label: 'Tuk-tuk Bajaj', type: 'tuk_tuk', plate: '77-tab', status: 'retire' });
    await alike('PUT', '/api/vehicles/99', { label: 'A' });

    // Papers and their alerts.
    await alike('POST', '/api/vehicles/1/papers', { kind: 'assurance', number: 'ARO-1', valid_from: '2026-02-01', valid_until: '2027-01-31' });
    await alike('POST', '/api/vehicles/1/papers', { kind: 'visite_technique', valid_until: '2026-12-20' });
    await alike('POST', '/api/vehicles/1/papers', { kind: 'visite_technique', valid_until: '2026-11-20' });
    await alike('POST', '/api/vehicles/1/papers', { kind: 'carte_grise', number: 'CG-1' });
    await alike('POST', '/api/vehicles/3/papers', { kind: 'assurance', valid_until: '2027-01-05' });
    await alike('POST', '/api/vehicles/1/papers', { kind: 'permis' });
    await alike('POST', '/api/vehicles/1/papers', { kind: 'autre', valid_until: '31/01/2027' });
    await alike('GET', '/api/vehicles/1/papers');
    for (const date of ['2027-01-01', '2026-12-31', '2027-01-02', '2026-12-21', '', 'hier']) await alike('GET', `/api/vehicles/alerts?date=${date}`);
    await alike('GET', '/api/vehicles/alerts');

    // Services and the odometer.
    await alike('POST', '/api/vehicles/1/services', { date: '2027-01-02', kind: 'vidange', cost: 15000, odometer: 1200, garage: 'Garage Zafy' });
    await alike('POST', '/api/vehicles/1/services', { date: '2027-01-02', kind: 'pneus', cost: '5000', odometer: 1100 });
    await alike('POST', '/api/vehicles/1/services', { date: '2026-12-01', kind: 'freins', cost: 8000, odometer: 900 });
    await alike('POST', '/api/vehicles/1/services', { date: '2026-12-02', kind: 'reparation', odometer: 850 });
    await alike('POST', '/api/vehicles/1/services', { date: '2027-01-02', kind: 'lavage' });
    await alike('POST', '/api/vehicles/1/services', { date: '', kind: 'vidange' });
    await alike('GET', '/api/vehicles/1/services');

    // A sale-rental on the vehicle, another refused, the vehicle held.
    await alike('POST', '/api/rentals', { ...SALE, name: 'RAKOTO Jean', vehicle_id: 1 });
    await alike('POST', '/api/rentals', { ...SALE, name: 'RABE Marie', vehicle_id: 1 });
    await alike('POST', '/api/rentals', { ...SALE, name: 'RABE Marie', vehicle_id: 42 });
    await alike('POST', '/api/rentals', { ...SALE, name: 'RABE Marie', vehicle_id: 2 });
    await alike('PUT', '/api/rentals/2', { ...SALE, name: 'RABE Marie', vehicle_id: 1 });
    await alike('PUT', '/api/rentals/2', { ...SALE, name: 'RABE Marie', vehicle_id: 2 });
    await alike('DELETE', '/api/vehicles/1');
    await alike('GET', '/api/vehicles');
    // Undoing a change of vehicle gives it back, unless another open dossier holds it by then.
    await sameStatus('PUT', '/api/rentals/2', { ...SALE, name: 'RABE Marie' });
    await sameStatus('POST', '/api/rentals/2/undo-last-change');
    await sameStatus('PUT', '/api/rentals/2', { ...SALE, name: 'RABE Marie' });
    await alike('POST', '/api/rentals', { ...SALE, name: 'RASOA Lova', vehicle_id: 2 });
    await alike('POST', '/api/rentals/2/undo-last-change');
    await alike('GET', '/api/vehicles');
    await sameStatus('DELETE', '/api/rentals/3');
    await sameStatus('POST', '/api/rentals/2/undo-last-change');

    // The closing payment hands the vehicle over; its undo takes it back.
    await sameStatus('POST', '/api/rentals/1/payment', { amount: 10000, date: '2027-01-04', note: '' });
    await alike('GET', '/api/vehicles');
    await sameStatus('POST', '/api/rentals/1/payment', { amount: 20000, date: '2027-01-06', note: '' });
    await alike('GET', '/api/vehicles');
    await alike('PUT', '/api/vehicles/1', { label: 'Honda CG 125', plate: '1234 TBA', status: 'disponible' });
    await alike('GET', '/api/vehicles/alerts?date=2027-01-01');
    await sameStatus('POST', '/api/rentals/1/undo-last-change');
    await alike('GET', '/api/vehicles');
    await sameStatus('POST', '/api/rentals/1/payment', { amount: 20000, date: '2027-01-07', note: '' });

    // Deletions.
    await alike('DELETE', '/api/vehicle-papers/3');
    await alike('DELETE', '/api/vehicle-papers/3');
    await alike('DELETE', '/api/vehicle-services/2');
    await alike('DELETE', '/api/vehicle-services/99');
    await alike('DELETE', '/api/vehicles/3');
    await alike('DELETE', '/api/vehicles/3');
    const listed = await alike('GET', '/api/vehicles');
    expect((listed.body as Row[]).map((vehicle) => [vehicle.id, vehicle.status, vehicle.current_rental_id])).toEqual([
      [1, 'cede', null],
      [2, 'disponible', 2],
    ]);
    const rentals = (await core.call('GET', '/api/rentals')).body as Row[];
    const browserRentals = (await browser.call('GET', '/api/rentals')).body as Row[];
    expect(browserRentals.map((dossier) => [dossier.id, dossier.vehicle_id])).toEqual(rentals.map((dossier) => [dossier.id, dossier.vehicle_id]));

    // A closed dossier reopens on its vehicle only when no other open dossier holds it by then.
    const holder = await alike('POST', '/api/rentals', { ...SALE, name: 'RANDRIA Hery', vehicle_id: 1 });
    const holderId = (holder.body as Row).id;
    await alike('POST', '/api/rentals/1/undo-last-change');
    await alike('PUT', '/api/rentals/1', { ...SALE, name: 'RAKOTO Jean', vehicle_id: 1 });
    await alike('GET', '/api/vehicles');
    await sameStatus('PUT', `/api/rentals/${holderId}`, { ...SALE, name: 'RANDRIA Hery' });
    await sameStatus('POST', '/api/rentals/1/undo-last-change');
    const reopened = await alike('GET', '/api/vehicles');
    expect((reopened.body as Row[]).map((vehicle) => [vehicle.id, vehicle.status, vehicle.current_rental_id])).toEqual([
      [1, 'disponible', 1],
      [2, 'disponible', 2],
    ]);
  });

  it('reads whole numbers as the core reads them: years and odometers trimmed, costs not, none beyond 64 bits', async () => {
    for (const year of [' 2021 ', '+2019', '-5', '99999999999999999999', '9223372036854775807', 1e20, '2021.5', '20 21']) {
      await alike('POST', '/api/vehicles', { label: 'Honda Wave', year, purchase_price: year });
    }
    await alike('GET', '/api/vehicles');
    for (const [cost, odometer] of [[' 5000', ' 1300 '], ['5000 ', '99999999999999999999'], ['+7000', '-40'], ['99999999999999999999', 1400], [2500.9, '']]) {
      await alike('POST', '/api/vehicles/2/services', { date: '2027-01-02', kind: 'autre', cost, odometer });
    }
    await alike('GET', '/api/vehicles/2/services');
  });

  it('takes days of the years 0000 to 0099 as the core does', async () => {
    await alike('POST', '/api/vehicles/2/papers', { kind: 'assurance', valid_from: '0050-06-01', valid_until: '0099-12-31' });
    await alike('POST', '/api/vehicles/2/papers', { kind: 'visite_technique', valid_until: '0000-02-29' });
    await alike('POST', '/api/vehicles/2/papers', { kind: 'autre', valid_until: '0100-02-29' });
    for (const date of ['0050-06-01', '0099-12-15', '0000-01-31', '0000-02-30']) await alike('GET', `/api/vehicles/alerts?date=${date}`);
    await alike('POST', '/api/vehicles/2/services', { date: '0050-06-01', kind: 'vidange', odometer: 1 });
    await alike('POST', '/api/vehicles/2/services', { date: '0050-06-02', kind: 'vidange', odometer: 0 });
    await alike('GET', '/api/vehicles/2/services');
  });
});
