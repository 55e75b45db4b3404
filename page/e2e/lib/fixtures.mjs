import { TODAY } from './session.mjs';

const DAILY_FLAG = 'APP_MODE=DAILY_SIMPLE';
const ONE_TIME_FLAG = 'APP_MODE=ONE_TIME';

/** Opens a dossier through the core's creation route; answers its id. */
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

export function createDailyDossier(core, fields) {
  return createDossier(core, { type: 'daily_simple', end_date: '', contract_days: 3650, notes: DAILY_FLAG, ...fields });
}

export function createOneTimeDossier(core, fields) {
  return createDossier(core, { type: 'one_time_voiture', notes: ONE_TIME_FLAG, ...fields });
}

export async function pay(core, id, amount, date = TODAY) {
  const answer = await core.call('POST', `/api/rentals/${id}/payment`, { amount, date, note: '' });
  if (answer.status !== 200) throw new Error(`versement refusé : ${JSON.stringify(answer)}`);
  return answer.body;
}

export async function createClient(core, fields) {
  const answer = await core.call('POST', '/api/rental-clients', { nom: 'RAKOTO', prenoms: 'Jean', rental_type: 'moto', ...fields });
  if (answer.status !== 200) throw new Error(`client refusé : ${JSON.stringify(answer)}`);
  return answer.body.id;
}

export async function writeSetting(core, key, value) {
  await core.call('POST', '/api/settings', { key, value });
}
