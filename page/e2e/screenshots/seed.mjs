import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createClient, createDailyDossier, createDossier, createOneTimeDossier, pay, writeSetting } from '../lib/fixtures.mjs';

/** @typedef {import('../lib/coreProcess.mjs').CoreProcess} CoreProcess */

/** The action password of the sample store. */
export const SAMPLE_PIN = '4827';

const PIECE = join(dirname(fileURLToPath(import.meta.url)), '..', 'fixtures-data', 'piece-rouge.png');
const pieceDataUrl = () => `data:image/png;base64,${readFileSync(PIECE).toString('base64')}`;

const AGENCY = {
  agency_raison_sociale: 'VORA Location SARL',
  agency_nom: 'RAKOTOMALALA',
  agency_prenoms: 'Hery',
  agency_telephone: '034 12 345 67',
  agency_adresse: 'Lot II J 45 Analakely, Antananarivo',
  agency_email: 'contact@vora.mg',
  agency_nif: '4001234567',
  agency_stat: '77101 11 2020 0 01234',
};

const CUSTOM_TABS = [{ id: 'tuk_tuk', label: 'TUK TUK', baseType: 'moto', rates: [15000] }];

/** @param {CoreProcess} core */
async function seedSettings(core) {
  for (const [key, value] of Object.entries(AGENCY)) await writeSetting(core, key, value);
  await writeSetting(core, 'rental_custom_tabs', JSON.stringify(CUSTOM_TABS));
  await writeSetting(core, 'rental_edit_password', SAMPLE_PIN);
}

/** Sale-rental contracts at 8.000 Ar: one paid ahead, one late, one closed; and one in the custom tab. */
async function seedSale(core) {
  const rasoa = await createClient(core, {
    nom: 'RASOA',
    prenoms: 'Voahangy',
    cin: '101234567890',
    phone: '034 11 222 33',
    address: 'Ambohipo, Antananarivo',
    pieces_json: JSON.stringify([pieceDataUrl()]),
  });
  await createClient(core, { nom: 'ANDRY', prenoms: 'Be', cin: '' });
  const ahead = await createDossier(core, { client_id: rasoa, name: 'RASOA Voahangy', brand: 'Honda Wave', start_date: '2024-05-06', end_date: '2024-06-04', contract_days: 26 });
  await pay(core, ahead, 40000, '2024-05-14');
  await pay(core, ahead, 16000);
  await createDossier(core, { name: 'ANDRY Be', brand: 'Yamaha Crypton', start_date: '2024-05-01', end_date: '2025-08-01', contract_days: 390 });
  const closed = await createDossier(core, { name: 'KOTO Rabe', brand: 'Kymco Agility', start_date: '2024-04-01', end_date: '2024-04-11', contract_days: 10 });
  await pay(core, closed, 80000, '2024-04-11');
  await createDossier(core, { name: 'FARA Nomena', brand: 'Bajaj RE', type: 'tuk_tuk', daily_rate: 15000, start_date: '2024-05-13', end_date: '2025-08-13', contract_days: 390 });
}

/** Open-ended daily rentals: one late with a breakdown clause, one up to date. */
async function seedDaily(core) {
  await createClient(core, { nom: 'HERY', prenoms: 'Tiana', rental_type: 'daily_simple', cin: '201987654321' });
  const late = await createDailyDossier(core, {
    name: 'HERY Tiana',
    brand: 'Tricycle',
    start_date: '2024-05-06',
    notes: 'APP_MODE=DAILY_SIMPLE|PANNE=A_LA_CHARGE_DU_CLIENT;MIN=5000;MAX=TOUS',
  });
  await pay(core, late, 10000, '2024-05-08');
  const current = await createDailyDossier(core, { name: 'LOVA Nirina', brand: 'Moto 125', start_date: '2024-05-13' });
  await pay(core, current, 10000);
}

/** One-time rentals: one before its end, one due today, one paid and closed. */
async function seedOneTime(core) {
  await createClient(core, { nom: 'MIORA', prenoms: 'Lalao', rental_type: 'one_time_voiture', cin: '301555666777' });
  await createOneTimeDossier(core, { name: 'MIORA Lalao', brand: 'Toyota Vitz', daily_rate: 50000, start_date: '2024-05-14', end_date: '2024-05-20', contract_days: 7 });
  await createOneTimeDossier(core, { name: 'TOJO Andria', brand: 'Nissan March', daily_rate: 50000, start_date: '2024-05-11', end_date: '2024-05-15', contract_days: 5 });
  const closed = await createOneTimeDossier(core, { name: 'NAINA Soa', brand: 'Peugeot 206', daily_rate: 40000, start_date: '2024-05-02', end_date: '2024-05-03', contract_days: 2 });
  await pay(core, closed, 80000, '2024-05-03');
}

/** A small store that shows every screen with something in it. */
export async function seedSampleStore(core) {
  await seedSettings(core);
  await seedSale(core);
  await seedDaily(core);
  await seedOneTime(core);
}
