import { TODAY } from './session.mjs';

/** @typedef {import('./coreProcess.mjs').CoreProcess} CoreProcess */
/** @typedef {Record<string, unknown>} Fields */

const DAILY_FLAG = 'APP_MODE=DAILY_SIMPLE';
const ONE_TIME_FLAG = 'APP_MODE=ONE_TIME';

/**
 * Opens a dossier through the core's creation route; answers its id.
 * @param {CoreProcess} core
 * @param {Fields} [fields] overrides of a 30-day moto contract at 8.000 Ar from 1 May 2024
 * @returns {Promise<number>}
 */
export async function createDossier(core, fields) {
  const body = {
    name: 'CLIENT',
    brand: 'MARQUE',
    daily_rate: 8000,
    type: 'moto',
    start_date: '2024-05-01',
    end_date: '2025-08-01',
    contract_days: 30,
    notes: '',
    ...fields,
  };
  const answer = await core.call('POST', '/api/rentals', body);
  if (answer.status !== 200) throw new Error(`création refusée : ${JSON.stringify(answer)}`);
  return answer.body.id;
}

/**
 * @param {CoreProcess} core
 * @param {Fields} [fields]
 */
export function createDailyDossier(core, fields) {
  return createDossier(core, { type: 'daily_simple', end_date: '', contract_days: 3650, notes: DAILY_FLAG, ...fields });
}

/**
 * @param {CoreProcess} core
 * @param {Fields} [fields]
 */
export function createOneTimeDossier(core, fields) {
  return createDossier(core, { type: 'one_time_voiture', notes: ONE_TIME_FLAG, ...fields });
}

/**
 * Records a payment on a dossier; answers the core's reply body.
 * @param {CoreProcess} core
 * @param {number} id
 * @param {number} amount
 * @param {string} [date]
 */
export async function pay(core, id, amount, date = TODAY) {
  const answer = await core.call('POST', `/api/rentals/${id}/payment`, { amount, date, note: '' });
  if (answer.status !== 200) throw new Error(`versement refusé : ${JSON.stringify(answer)}`);
  return answer.body;
}

/**
 * Registers a client card; answers its id.
 * @param {CoreProcess} core
 * @param {Fields} [fields]
 * @returns {Promise<number>}
 */
export async function createClient(core, fields) {
  const answer = await core.call('POST', '/api/rental-clients', { nom: 'RAKOTO', prenoms: 'Jean', rental_type: 'moto', ...fields });
  if (answer.status !== 200) throw new Error(`client refusé : ${JSON.stringify(answer)}`);
  return answer.body.id;
}

/**
 * @param {CoreProcess} core
 * @param {string} key
 * @param {string} value
 */
export async function writeSetting(core, key, value) {
  const answer = await core.call('POST', '/api/settings', { key, value });
  if (answer.status !== 200) throw new Error(`réglage refusé : ${JSON.stringify(answer)}`);
}
