import type { Page } from '@playwright/test';
import type { CoreProcess } from '../lib/coreProcess.mjs';
import { expect, test } from '../fixtures';
import { createClient, createDossier, pay } from '../lib/fixtures.mjs';
import { headerTitles, openMode, rowNames, summaryCards, tableRows, totalsRow } from '../lib/screen.mjs';

const drawn = { useInnerText: true };
const EMPTY_TABLE = 'Aucun dossier dans cette catégorie.';

/** Six moto and bicycle dossiers around Wednesday 15 May 2024 (Sundays: 5, 12 May). */
async function seedSaleDossiers(core: CoreProcess) {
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

async function openSaleWithDossiers(page: Page, core: CoreProcess) {
  await seedSaleDossiers(core);
  await page.reload();
  await openMode(page, 'VENTE LOCATION');
}

const pressedRate = (page: Page) => page.locator('[data-testid="rate-buttons"] button[aria-pressed="true"]');

test('sale mode: rate buttons filter the table; a rate outside the list shows only in the all-rates view', async ({ page, core }) => {
  await openSaleWithDossiers(page, core);
  await expect(page.locator('[data-testid="rate-buttons"] button')).toHaveText([
    '7.000 Ar / j', '8.000 Ar / j', '10.000 Ar / j', '12.000 Ar / j', '13.000 Ar / j', '32.000 Ar / j', 'TOUS LES VERSEMENTS',
  ], drawn);
  await expect.poll(() => rowNames(page)).toEqual(['KOTO KYMCO']);

  await page.getByRole('button', { name: '8.000 Ar / j' }).click();
  await expect.poll(() => rowNames(page)).toEqual(['ANDRY YAMAHA', 'RASOA HONDA']);

  await page.getByRole('button', { name: 'TOUS LES VERSEMENTS' }).click();
  await expect.poll(() => rowNames(page)).toEqual(['KOTO KYMCO', 'ANDRY YAMAHA', 'RASOA HONDA', 'BEMA SUZUKI']);
  await expect(pressedRate(page)).toHaveText('TOUS LES VERSEMENTS', drawn);

  await page.getByRole('button', { name: '12.000 Ar / j' }).click();
  await expect.poll(() => rowNames(page)).toEqual([]);
  await expect(page.locator('[data-testid="dossier-table"] tbody td[colspan="10"]')).toHaveText(EMPTY_TABLE, drawn);

  await page.getByRole('button', { name: 'BICYCLETTE' }).click();
  await expect.poll(() => rowNames(page)).toEqual(['VELO VTT']);
  await expect(pressedRate(page)).toHaveText('4.000 Ar / j', drawn);
});

test('sale mode: dues labels, row status, paid today and remaining per row', async ({ page, core }) => {
  await openSaleWithDossiers(page, core);
  await page.getByRole('button', { name: 'TOUS LES VERSEMENTS' }).click();
  await expect.poll(() => tableRows(page)).toEqual([
    { name: 'KOTO KYMCO', status: 'status-default', dueDays: '3 j', dueAmount: '21.000 Ar', paidToday: '0 Ar', remaining: '5 j 35.000 Ar', days: '5 J', breakdown: null },
    { name: 'ANDRY YAMAHA', status: 'status-default', dueDays: '+1,5 j', dueAmount: '+12.000 Ar', paidToday: '20.000 Ar', remaining: '8 j 60.000 Ar', days: '10 J', breakdown: null },
    { name: 'RASOA HONDA', status: 'status-red', dueDays: '12 j', dueAmount: '96.000 Ar', paidToday: '8.000 Ar', remaining: '29 j 232.000 Ar', days: '30 J', breakdown: null },
    { name: 'BEMA SUZUKI', status: 'status-red', dueDays: '15 j', dueAmount: '135.000 Ar', paidToday: '0 Ar', remaining: '20 j 180.000 Ar', days: '20 J', breakdown: null },
  ]);
  const late = page.locator('tr.status-red').first();
  await expect(late.locator('td.client-vehicle-cell')).toHaveCSS('background-color', 'rgb(254, 240, 138)');
  await expect(late.locator('td[data-column="rate"]')).toHaveCSS('background-color', 'rgb(252, 165, 165)');
});

test('sale mode: totals row, summary cards and the ten columns', async ({ page, core }) => {
  await openSaleWithDossiers(page, core);
  expect(await headerTitles(page)).toEqual([
    'Client & matériel', 'Date début', 'Date fin', 'Jours contrat', 'Tarif', 'Jour à payer', 'Montant à payer', 'Paiement effectué', 'Reste client jour et montant', 'Actions',
  ]);
  await page.getByRole('button', { name: '8.000 Ar / j' }).click();
  await page.getByRole('button', { name: 'TOUS LES VERSEMENTS' }).click();
  await expect.poll(async () => (await tableRows(page)).length).toBe(4);
  expect(await totalsRow(page)).toEqual({
    span: 10,
    caption: 'Totaux de tous les versements affichés Contrats dans cette tranche : 2 Contrats tous les versements : 5',
    dueDays: '30 j',
    dueAmount: '252.000 Ar',
    paidToday: '28.000 Ar',
    remaining: '62 j 507.000 Ar',
  });
  expect(await summaryCards(page)).toEqual([
    'VERSEMENT JOURNALIER POUR 8.000 Ar 252.000 Ar',
    'CONTRATS AFFICHÉS 4',
    'RETARD / MONTANT DÛ 30 j · 252.000 Ar',
    'RESTE GLOBAL CONTRATS 507.000 Ar',
  ]);

  await page.getByRole('button', { name: '8.000 Ar / j' }).click();
  await expect.poll(() => totalsRow(page)).toMatchObject({
    caption: 'Totaux de la tranche affichée Contrats dans cette tranche : 2 Contrats tous les versements : 5',
    dueAmount: '96.000 Ar',
  });
});

test('sale mode: search by month, brand and plain-digit rate', async ({ page, core }) => {
  await openSaleWithDossiers(page, core);
  await page.getByRole('button', { name: 'TOUS LES VERSEMENTS' }).click();
  const search = page.getByTestId('dossier-search');
  const cases: [string, string[]][] = [
    ['2024-05', ['KOTO KYMCO', 'ANDRY YAMAHA', 'RASOA HONDA']],
    ['  SUZUKI ', ['BEMA SUZUKI']],
    ['9000', ['BEMA SUZUKI']],
    ['8.000', []],
    ['', ['KOTO KYMCO', 'ANDRY YAMAHA', 'RASOA HONDA', 'BEMA SUZUKI']],
  ];
  for (const [text, expected] of cases) {
    await search.fill(text);
    await expect.poll(() => rowNames(page), `search “${text}”`).toEqual(expected);
  }
  await search.fill('zzz');
  await expect(page.locator('[data-testid="dossier-table"] tbody tr').first()).toHaveText(EMPTY_TABLE, drawn);
  expect((await totalsRow(page)).caption).toMatch(/Contrats dans cette tranche : 1 Contrats tous les versements : 5/);
});

test('“+ Nouveau Dossier” reloads the lists before opening the dossier form', async ({ page, core }) => {
  await openMode(page, 'VENTE LOCATION');
  await page.getByRole('button', { name: 'TOUS LES VERSEMENTS' }).click();
  await expect(page.locator('[data-testid="dossier-table"] tbody tr').first()).toHaveText(EMPTY_TABLE, drawn);
  expect(await rowNames(page)).toEqual([]);
  await createDossier(core, { name: 'Nouveau', brand: 'Honda', daily_rate: 8000, start_date: '2024-05-15' });
  await createClient(core, { nom: 'RAKOTO', prenoms: 'Jean', cin: '101234567890' });
  await page.getByRole('button', { name: '+ Nouveau Dossier' }).click();
  const form = page.getByTestId('dialog-dossierForm');
  await expect(form).toBeVisible();
  await form.getByRole('button', { name: 'Fermer' }).click();
  await expect.poll(() => rowNames(page)).toEqual(['NOUVEAU HONDA']);
  expect(await page.getByTestId('client-card').allInnerTexts()).toEqual(['RAKOTO JEAN\nCIN: 101234567890']);
});
