import type { RequestTool } from './requestTool';

/** The fixed clock of the core: Wednesday 15 May 2024. */
export const TODAY = '2024-05-15';
export const NOW = `${TODAY} 10:00:00`;
export const YESTERDAY = '2024-05-14';

export const CUSTOM_TABS = [{ id: 'tuk_tuk', label: 'Tuk Tuk', baseType: 'moto', rates: [12000] }];

type Fields = Record<string, unknown>;

interface BackupDocument {
  rental_movements: Fields[];
  rentals: Fields[];
}

const SALE_DOSSIER = { brand: 'Marque', daily_rate: 8000, type: 'moto', start_date: '2024-05-01', end_date: '2024-08-01', contract_days: 30, notes: '' };

/** Dossiers opened through the creation route, by key. */
const ROUTE_DOSSIERS: Record<string, Fields> = {
  rakoto: { name: 'Rakoto', notes: 'Client FIDÈLE' },
  rakotoLower: { name: 'rakoto', type: 'bicyclette', daily_rate: 4000, start_date: '2024-05-02' },
  elodie: { name: 'Élodie', type: 'tuk_tuk', daily_rate: 12000, contract_days: 10 },
  ete: { name: 'ÉTÉ Andry', daily_rate: 8000, start_date: '2024-04-20' },
  zafy: { name: 'Zafy', brand: 'Honda', start_date: '2024-05-03' },
  gone: { name: 'Bema Parti' },
  goneLater: { name: 'Koto Supprimé', type: 'bicyclette', daily_rate: 4000 },
  daily: { name: 'Hery Journalier', type: 'daily_simple', end_date: '', contract_days: 3650, daily_rate: 5000, notes: 'APP_MODE=DAILY_SIMPLE' },
  oneTime: { name: 'Lova Unique', type: 'one_time_voiture', daily_rate: 30000, contract_days: 3, notes: 'APP_MODE=ONE_TIME' },
  oneTimeMoto: { name: 'andry', type: 'one_time_moto', daily_rate: 20000, contract_days: 2, notes: 'APP_MODE=ONE_TIME' },
};

/** A small deterministic generator, so that every run seeds the same store. */
function numbers(seed: number) {
  let state = seed;
  const next = () => {
    state = (state + 0x6d2b79f5) | 0;
    let t = Math.imul(state ^ (state >>> 15), 1 | state);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  return <T,>(choices: readonly T[]): T => choices[Math.floor(next() * choices.length)];
}

const NAMES = ['Rakoto', 'rakoto', 'RAKOTO Jean', 'Rakoto-Jean', 'Élodie', 'elodie', 'Été Andry', 'ÉTÉ', 'Zafy', 'zafy ', 'Œuvre', 'Ångström', 'İstanbul', 'ΟΔΟΣ', 'Andry', 'andry', 'Ça'];
const TYPES = ['versement', 'versement', 'paiement_capitaux', 'creation', 'cloture', 'modification', 'autre'];
const TAB_IDS = ['moto', 'moto', 'bicyclette', 'tuk_tuk', 'daily_simple', 'one_time_voiture', 'one_time_moto', 'one_time_autres', '', null, 'MOTO', undefined];
const DATES = [TODAY, TODAY, YESTERDAY, '2024-05-20', '2024-05-10', '2024-04-30', '2024-05-02'];
const STAMPS = ['2024-05-15 09:00:00', '2024-05-10 08:00:00', '2024-05-02T06:00:00.000Z', '2024-05-14 23:59:59', '', null];
/** Payment amounts whose sums do not depend on their order. */
const PAYMENT_AMOUNTS = [8000, 8000, 4000, 16000, 8000.5, 2500.25, 0, null, '12.5', 80000];
const OTHER_AMOUNTS = [...PAYMENT_AMOUNTS, 1e21, 1e-7, 123456.789];
const REMAINING_DAYS = [0, 0, 5, 10, 10, 27, -3, 2.9];
const REMAINING_AMOUNTS = [0, 80000, 80000, 96000, 224000.5, -100, null, 1e21];
const NOTES = [null, '', 'Reçu 8000 espèces', 'PAIEMENT ÉTÉ', 'Note 8.000 Ar', 'Création du dossier location', 'Ça VA  bien', 'οδος'];

/** Movements written straight into the backup document: forms the routes never write. */
function oddMovements(firstId: number, dossierIds: number[]): Fields[] {
  const pick = numbers(20240515);
  const rentalIds = [...dossierIds, ...dossierIds, 8000, 99999, null, 'x'];
  return Array.from({ length: 1200 }, (_, k) => {
    const type = pick(TYPES);
    const payment = type === 'versement' || type === 'paiement_capitaux';
    const movement: Fields = {
      id: firstId + k,
      rental_id: pick(rentalIds),
      client_name: pick(NAMES),
      rental_type: pick(TAB_IDS),
      movement_date: pick(DATES),
      type,
      amount: pick(payment ? PAYMENT_AMOUNTS : OTHER_AMOUNTS),
      days_count: pick([0, 1, 2, 3.5]),
      remaining_days: pick(REMAINING_DAYS),
      remaining_amount: pick(REMAINING_AMOUNTS),
      note: pick(NOTES),
      created_at: pick(STAMPS),
    };
    // Some elements leave members out altogether.
    if (k % 97 === 0) delete movement.rental_type;
    if (k % 89 === 0) delete movement.amount;
    if (k % 83 === 0) delete movement.note;
    return movement;
  });
}

/**
 * A store with every kind of movement the history may meet: dossiers of the three modes opened,
 * paid (today, yesterday, later, in part and in full), changed and deleted through the routes,
 * then a restore that adds many movements of odd forms, then one more dossier, more payments and a deletion.
 * Answers the ids of the dossiers still in the store.
 */
export async function seedStore(tool: RequestTool): Promise<Record<string, number>> {
  await tool.ok('POST', '/api/settings', { key: 'rental_custom_tabs', value: JSON.stringify(CUSTOM_TABS) });
  const ids: Record<string, number> = {};
  for (const [key, fields] of Object.entries(ROUTE_DOSSIERS)) {
    ids[key] = (await tool.ok<{ id: number }>('POST', '/api/rentals', { ...SALE_DOSSIER, ...fields })).id;
  }
  const pay = (key: string, amount: number, date: string, note = '') => tool.ok('POST', `/api/rentals/${ids[key]}/payment`, { amount, date, note });
  await pay('rakoto', 8000, TODAY, 'Reçu ÉTÉ');
  await pay('rakoto', 16000, YESTERDAY);
  await pay('rakoto', 8000.5, TODAY);
  await pay('rakotoLower', 4000, '2024-05-20');
  await pay('elodie', 2500.25, TODAY, 'semaine 1');
  await pay('zafy', 240000, TODAY, 'tout payé');
  await pay('daily', 5000, TODAY);
  await pay('oneTime', 90000, TODAY);
  await pay('gone', 8000, TODAY);
  await tool.ok('PUT', `/api/rentals/${ids.ete}`, { ...SALE_DOSSIER, ...ROUTE_DOSSIERS.ete, daily_rate: 9000, notes: 'Tarif ÉTÉ' });
  await tool.ok('DELETE', `/api/rentals/${ids.gone}`);
  delete ids.gone;

  const backup = await tool.ok<BackupDocument>('GET', '/api/backup/rentals');
  const firstFreeId = Math.max(0, ...backup.rental_movements.map((movement) => Number(movement.id))) + 1;
  backup.rental_movements.push(...oddMovements(firstFreeId, Object.values(ids)));
  await tool.ok('POST', '/api/restore/rentals', backup);

  ids.paidYesterday = (await tool.ok<{ id: number }>('POST', '/api/rentals', { ...SALE_DOSSIER, name: 'Nouveau Client' })).id;
  await pay('paidYesterday', 8000, YESTERDAY);
  await pay('ete', 9000, TODAY, 'après restauration');
  await pay('rakotoLower', 4000, TODAY);
  await tool.ok('DELETE', `/api/rentals/${ids.goneLater}`);
  delete ids.goneLater;
  return ids;
}
