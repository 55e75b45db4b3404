import { assert, eventually } from '../lib/assert.mjs';
import { createClient, createDossier, pay } from '../lib/fixtures.mjs';
import { test } from '../lib/registry.mjs';
import { headerTitles, openMode, rowNames, summaryCards, tableRows, totalsRow } from '../lib/screen.mjs';

/** Six moto and bicycle dossiers around Wednesday 15 May 2024 (Sundays: 5, 12 May). */
async function seedSaleDossiers(core) {
  const rasoa = await createDossier(core, { name: 'Rasoa', brand: 'Honda', daily_rate: 8000, start_date: '2024-05-01', contract_days: 30 });
  await pay(core, rasoa, 8000);
  const andry = await createDossier(core, { name: 'Andry', brand: 'Yamaha', daily_rate: 8000, start_date: '2024-05-15', contract_days: 10 });
  await pay(core, andry, 20000);
  await createDossier(core, { name: 'Bema', brand: 'Suzuki', daily_rate: 9000, start_date: '2024-04-29', end_date: '2024-06-30', contract_days: 20 });
  await createDossier(core, { name: 'Koto', brand: 'Kymco', daily_rate: 7000, start_date: '2024-05-13', contract_days: 5 });
  const done = await createDossier(core, { name: 'Fini', daily_rate: 8000, start_date: '2024-05-15', contract_days: 2 });
  await pay(core, done, 16000);
  await createDossier(core, { name: 'Velo', brand: 'VTT', type: 'bicyclette', daily_rate: 4000, start_date: '2024-05-10', contract_days: 30 });
}

async function openSaleWithDossiers(session) {
  await seedSaleDossiers(session.core);
  await session.page.reload();
  await openMode(session.page, 'VENTE LOCATION');
}

test('sale mode: rate buttons filter the table; a rate outside the list shows only in the all-rates view', async (session) => {
  await openSaleWithDossiers(session);
  const { page } = session;
  assert.deepEqual(await page.locator('[data-testid="rate-buttons"] button').allInnerTexts(), [
    '7.000 Ar / j', '8.000 Ar / j', '10.000 Ar / j', '12.000 Ar / j', '13.000 Ar / j', '32.000 Ar / j', 'TOUS LES VERSEMENTS',
  ]);
  await eventually(() => rowNames(page), ['KOTO KYMCO']);

  await page.getByRole('button', { name: '8.000 Ar / j' }).click();
  await eventually(() => rowNames(page), ['ANDRY YAMAHA', 'RASOA HONDA']);

  await page.getByRole('button', { name: 'TOUS LES VERSEMENTS' }).click();
  await eventually(() => rowNames(page), ['KOTO KYMCO', 'ANDRY YAMAHA', 'RASOA HONDA', 'BEMA SUZUKI']);
  assert.equal(await page.locator('[data-testid="rate-buttons"] button[aria-pressed="true"]').innerText(), 'TOUS LES VERSEMENTS');

  await page.getByRole('button', { name: '12.000 Ar / j' }).click();
  await eventually(() => rowNames(page), []);
  assert.equal(await page.locator('[data-testid="dossier-table"] tbody td[colspan="10"]').innerText(), 'Aucun dossier dans cette catégorie.');

  await page.getByRole('button', { name: 'BICYCLETTE' }).click();
  await eventually(() => rowNames(page), ['VELO VTT']);
  assert.equal(await page.locator('[data-testid="rate-buttons"] button[aria-pressed="true"]').innerText(), '4.000 Ar / j');
});

test('sale mode: dues labels, row status, paid today and remaining per row', async (session) => {
  await openSaleWithDossiers(session);
  const { page } = session;
  await page.getByRole('button', { name: 'TOUS LES VERSEMENTS' }).click();
  await eventually(async () => (await tableRows(page)).length, 4);
  assert.deepEqual(await tableRows(page), [
    { name: 'KOTO KYMCO', status: 'status-default', dueDays: '3 j', dueAmount: '21.000 Ar', paidToday: '0 Ar', remaining: '5 j 35.000 Ar', days: '5 J', breakdown: null },
    { name: 'ANDRY YAMAHA', status: 'status-default', dueDays: '+1,5 j', dueAmount: '+12.000 Ar', paidToday: '20.000 Ar', remaining: '8 j 60.000 Ar', days: '10 J', breakdown: null },
    { name: 'RASOA HONDA', status: 'status-red', dueDays: '12 j', dueAmount: '96.000 Ar', paidToday: '8.000 Ar', remaining: '29 j 232.000 Ar', days: '30 J', breakdown: null },
    { name: 'BEMA SUZUKI', status: 'status-red', dueDays: '15 j', dueAmount: '135.000 Ar', paidToday: '0 Ar', remaining: '20 j 180.000 Ar', days: '20 J', breakdown: null },
  ]);
  const late = page.locator('tr.status-red').first();
  const colour = (cell) => late.locator(cell).evaluate((element) => getComputedStyle(element).backgroundColor);
  assert.equal(await colour('td.client-vehicle-cell'), 'rgb(254, 240, 138)');
  assert.equal(await colour('td[data-column="rate"]'), 'rgb(252, 165, 165)');
});

test('sale mode: totals row, summary cards and the ten columns', async (session) => {
  await openSaleWithDossiers(session);
  const { page } = session;
  assert.deepEqual(await headerTitles(page), [
    'Client & matériel', 'Date début', 'Date fin', 'Jours contrat', 'Tarif', 'Jour à payer', 'Montant à payer', 'Paiement effectué', 'Reste client jour et montant', 'Actions',
  ]);
  await page.getByRole('button', { name: '8.000 Ar / j' }).click();
  await page.getByRole('button', { name: 'TOUS LES VERSEMENTS' }).click();
  await eventually(async () => (await tableRows(page)).length, 4);
  assert.deepEqual(await totalsRow(page), {
    span: 10,
    caption: 'Totaux de tous les versements affichés Contrats dans cette tranche : 2 Contrats tous les versements : 5',
    dueDays: '30 j',
    dueAmount: '252.000 Ar',
    paidToday: '28.000 Ar',
    remaining: '62 j 507.000 Ar',
  });
  assert.deepEqual(await summaryCards(page), [
    'VERSEMENT JOURNALIER POUR 8.000 Ar 252.000 Ar',
    'CONTRATS AFFICHÉS 4',
    'RETARD / MONTANT DÛ 30 j · 252.000 Ar',
    'RESTE GLOBAL CONTRATS 507.000 Ar',
  ]);

  await page.getByRole('button', { name: '8.000 Ar / j' }).click();
  await eventually(async () => (await totalsRow(page)).caption,
    'Totaux de la tranche affichée Contrats dans cette tranche : 2 Contrats tous les versements : 5');
  assert.equal((await totalsRow(page)).dueAmount, '96.000 Ar');
});

test('sale mode: search by month, brand and plain-digit rate', async (session) => {
  await openSaleWithDossiers(session);
  const { page } = session;
  await page.getByRole('button', { name: 'TOUS LES VERSEMENTS' }).click();
  const search = page.getByTestId('dossier-search');
  const cases = [
    ['2024-05', ['KOTO KYMCO', 'ANDRY YAMAHA', 'RASOA HONDA']],
    ['  SUZUKI ', ['BEMA SUZUKI']],
    ['9000', ['BEMA SUZUKI']],
    ['8.000', []],
    ['', ['KOTO KYMCO', 'ANDRY YAMAHA', 'RASOA HONDA', 'BEMA SUZUKI']],
  ];
  for (const [text, expected] of cases) {
    await search.fill(text);
    await eventually(() => rowNames(page), expected);
  }
  await search.fill('zzz');
  await eventually(() => page.locator('[data-testid="dossier-table"] tbody tr').first().innerText(), 'Aucun dossier dans cette catégorie.');
  assert.match((await totalsRow(page)).caption, /Contrats dans cette tranche : 1 Contrats tous les versements : 5/);
});

test('“+ Nouveau Dossier” reloads the lists before opening the dossier form', async (session) => {
  const { page, core } = session;
  await openMode(page, 'VENTE LOCATION');
  await page.getByRole('button', { name: 'TOUS LES VERSEMENTS' }).click();
  await eventually(() => rowNames(page), []);
  await createDossier(core, { name: 'Nouveau', brand: 'Honda', daily_rate: 8000, start_date: '2024-05-15' });
  await createClient(core, { nom: 'RAKOTO', prenoms: 'Jean', cin: '101234567890' });
  await page.getByRole('button', { name: '+ Nouveau Dossier' }).click();
  await page.getByTestId('dialog-dossierForm').waitFor();
  await page.getByTestId('dialog-dossierForm').getByRole('button', { name: 'Fermer' }).click();
  await eventually(() => rowNames(page), ['NOUVEAU HONDA']);
  assert.deepEqual(await page.getByTestId('client-card').allInnerTexts(), ['RAKOTO JEAN\nCIN: 101234567890']);
});
