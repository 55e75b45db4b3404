import type { Locator, Page } from '@playwright/test';
import Papa from 'papaparse';
import { readFile } from 'node:fs/promises';
import { expect, test } from '../fixtures';
import type { CoreProcess } from '../lib/coreProcess.mjs';
import { createClient, createDailyDossier, createDossier, pay } from '../lib/fixtures.mjs';
import { printedFrom, watchPrintedWindows, writtenInto } from '../lib/printedWindows';
import { goHome, openMode } from '../lib/screen.mjs';

// The clock of the suite stands on Wednesday 15 May 2024; 12 working days fall due before it from 1 May.

async function seedLatePayers(core: CoreProcess) {
  const client = await createClient(core, { nom: 'RASOA', prenoms: 'Hanta', phone: '034 11 222 33' });
  const rasoa = await createDossier(core, { name: 'Rasoa Hanta', client_id: client, brand: 'Honda', start_date: '2024-05-01' });
  await pay(core, rasoa, 40000, '2024-05-03');
  const bako = await createDossier(core, { name: 'Bako', brand: 'Yamaha', start_date: '2024-03-01', contract_days: 60 });
  const vola = await createDailyDossier(core, { name: 'Vola', brand: 'Velo', start_date: '2024-05-13' });
  return { rasoa, bako, vola };
}

async function seeded<T>(page: Page, seeding: Promise<T>): Promise<T> {
  const seededValue = await seeding;
  await page.reload();
  await page.locator('.home-app').waitFor();
  return seededValue;
}

const panelOf = (page: Page) => page.getByTestId('arrears-panel');
const rowOf = (panel: Locator, name: string) => panel.getByTestId('arrears-row').filter({ hasText: name });
const cells = (row: Locator) => row.locator('td');

async function expectMessage(page: Page, text: string) {
  const message = page.getByTestId('message-dialog');
  await expect(message.locator('p')).toHaveText(text);
  await message.getByRole('button', { name: 'OK' }).click();
  await expect(message).toHaveCount(0);
}

test('a late client called, a promise recorded, the payment that keeps it taken from the same row, then the day’s sheet', async ({ page, core }) => {
  await seeded(page, seedLatePayers(core));
  // Only Bako is late by more than 7 days; the line opens his mode with the list shown.
  const notice = page.getByTestId('late-notice');
  await expect(notice).toHaveText('1 dossier en retard de plus de 7 jours');
  await notice.click();
  const panel = panelOf(page);
  await expect(panel).toHaveAttribute('data-day', '2024-05-15');
  await expect(panel.getByText('Retards arrêtés à la veille ; l’échéance du jour n’est pas comptée.')).toBeVisible();
  await expect(panel.getByTestId('arrears-bucket-1-7')).toContainText('1 dossier(s)56.000 Ar');
  await expect(panel.getByTestId('arrears-bucket-8-30')).toContainText('0 dossier(s)0 Ar');
  await expect(panel.getByTestId('arrears-bucket-31-60')).toContainText('1 dossier(s)480.000 Ar');
  await expect(panel.getByTestId('arrears-par')).toContainText('PAR 30 : 70,6 %');
  // The daily dossier belongs to its own mode.
  await expect(panel.getByTestId('arrears-row')).toHaveCount(2);
  await expect(cells(panel.getByTestId('arrears-row').first())).toHaveText(['Bako—', '60', '480.000 Ar', '—', '—', '—', 'VersementRelance']);
  const rasoa = rowOf(panel, 'Rasoa Hanta');
  await expect(cells(rasoa)).toHaveText(['Rasoa Hanta034 11 222 33', '7', '56.000 Ar', '06/05/2024', '03/05/2024 · 40.000 Ar', '—', 'VersementRelance']);

  // A call with a promise to pay 16.000 Ar by Friday.
  await rasoa.getByRole('button', { name: 'Relance' }).click();
  const dialog = page.getByTestId('follow-up-dialog');
  await expect(dialog.getByRole('heading', { name: 'Relance — Rasoa Hanta' })).toBeVisible();
  await expect(dialog.getByTestId('follow-up-date')).toHaveValue('2024-05-15');
  await dialog.getByTestId('follow-up-channel').selectOption({ label: 'Appel' });
  await dialog.getByTestId('follow-up-note').fill('Promet de passer vendredi');
  await dialog.getByTestId('follow-up-promise-date').fill('2024-05-17');
  await dialog.getByTestId('follow-up-promise-amount').fill('16000');
  await dialog.getByRole('button', { name: 'Enregistrer la relance' }).click();
  await expect(dialog.getByTestId('follow-up')).toHaveText(['15/05/2024 · Appel · Promet de passer vendredi — Promesse : 17/05/2024, 16.000 Ar (En cours)']);
  await dialog.getByRole('button', { name: 'Fermer' }).click();
  await expect(cells(rasoa).nth(5)).toHaveText('17/05/2024 · 16.000 Ar · En cours');

  // The payment from the same row keeps the promise.
  await rasoa.getByRole('button', { name: 'Versement' }).click();
  const payment = page.getByTestId('dialog-payment');
  await payment.locator('label', { hasText: 'Montant versé' }).locator('input').fill('16000');
  await payment.getByRole('button', { name: 'Valider versement' }).click();
  await expectMessage(page, 'Paiement enregistré. Reste à payer : 48000 Ar.');
  await expect(cells(rasoa)).toHaveText(['Rasoa Hanta034 11 222 33', '5', '40.000 Ar', '08/05/2024', '15/05/2024 · 16.000 Ar', '17/05/2024 · 16.000 Ar · Tenue', 'VersementRelance']);
  // The dossier table counts today's due day on top of the arrears, within the contract's days.
  const arrears = (await core.call('GET', '/api/arrears?mode=sale')).body as { rows: { name: string; amount_late: number }[] };
  const listed = (await core.call('GET', '/api/rentals')).body as { name: string; unpaid_amount: number }[];
  const unpaid = (name: string) => listed.find((dossier) => dossier.name === name)?.unpaid_amount;
  expect(arrears.rows.map((row) => [row.name, row.amount_late, unpaid(row.name)])).toEqual([['Bako', 480000, 480000], ['Rasoa Hanta', 40000, 48000]]);

  // Bucket and search filters.
  await panel.getByTestId('arrears-bucket-31-60').click();
  await expect(panel.getByTestId('arrears-row')).toHaveCount(1);
  await panel.getByTestId('arrears-bucket-31-60').click();
  await page.getByTestId('dossier-search').fill('034 11');
  await expect(panel.getByTestId('arrears-row')).toHaveCount(1);
  await page.getByTestId('dossier-search').fill('');

  // As of Friday 10th: the payment of the 15th does not count, nor does the day itself.
  await panel.getByTestId('arrears-day').fill('2024-05-10');
  await expect(panel).toHaveAttribute('data-day', '2024-05-10');
  await expect(cells(rasoa)).toHaveText(['Rasoa Hanta034 11 222 33', '3', '24.000 Ar', '06/05/2024', '03/05/2024 · 40.000 Ar', '17/05/2024 · 16.000 Ar · En cours', 'VersementRelance']);

  // The collection sheet of that day.
  await watchPrintedWindows(page);
  const popup = await printedFrom(page, () => panel.getByRole('button', { name: 'Imprimer la feuille de relance' }).click());
  const sheet = (await writtenInto(popup)).join('');
  expect(sheet).toContain('<h1>Feuille de relance — VENTE LOCATION</h1>');
  expect(sheet).toContain('Au 10/05/2024 · 2 dossier(s)');
  expect(sheet).toContain('<th>Observations</th>');
  expect(sheet).toContain('<td>Rasoa Hanta</td><td>034 11 222 33</td><td>Honda</td><td>3</td><td>24.000 Ar</td>');
  await popup.close();

  // The list as a CSV file.
  await page.evaluate(() => {
    (window as unknown as Record<string, unknown>).showSaveFilePicker = undefined;
  });
  const downloading = page.waitForEvent('download');
  await panel.getByTestId('arrears-csv').click();
  const download = await downloading;
  expect(download.suggestedFilename()).toBe('RETARDS_sale_2024-05-10.csv');
  const text = new TextDecoder().decode(await readFile(await download.path())).replace(/^\uFEFF/, '');
  const rows = Papa.parse<string[]>(text, { delimiter: ';', skipEmptyLines: true }).data;
  expect(rows.map((row) => row.slice(0, 5))).toEqual([
    ['Client', 'Téléphone', 'Matériel', 'Jours de retard', 'Montant en retard'],
    ['Bako', '', 'Yamaha', '60', '480000'],
    ['Rasoa Hanta', '034 11 222 33', 'Honda', '3', '24000'],
  ]);
});

test('each mode lists its own late dossiers', async ({ page, core }) => {
  await seeded(page, seedLatePayers(core));
  await openMode(page, 'LOCATION JOURNALIERE SIMPLE');
  await page.getByTestId('arrears-toggle').click();
  let panel = panelOf(page);
  await expect(panel.getByTestId('arrears-row')).toHaveCount(1);
  await expect(cells(rowOf(panel, 'Vola'))).toHaveText(['Vola—', '2', '16.000 Ar', '—', '—', '—', 'VersementRelance']);
  // A daily dossier holds no balance: nothing of this mode is at risk.
  await expect(panel.getByTestId('arrears-par')).toContainText('PAR 30 : 0,0 %');
  await page.getByTestId('arrears-toggle').click();
  await expect(panel).toHaveCount(0);

  await goHome(page);
  await openMode(page, 'LOCATION SIMPLE A PAYER UNE SEULE FOIS');
  await page.getByTestId('arrears-toggle').click();
  panel = panelOf(page);
  await expect(panel.getByText('Aucun dossier en retard à cette date.')).toBeVisible();
});
