import type { Locator, Page } from '@playwright/test';
import { expect, test } from '../fixtures';
import { blockingViolations } from '../lib/axeScan';
import { createClient } from '../lib/fixtures.mjs';
import { openMode, rowNames, tableRows } from '../lib/screen.mjs';
import { csvFile, odsFile, xlsxFile, type TestCell } from '../../screens/import/testSheets';
import { readSheetFile } from '../../screens/import/sheetFiles';

const HEADINGS = ['Nom', 'Prénom(s)', 'CIN', 'Téléphone', 'Type', 'Moto / matériel', 'Tarif', 'Date début', 'Date fin', 'Reste (jours)', 'Dû à partir du'];
const day = (year: number, month: number, date: number) => new Date(Date.UTC(year, month - 1, date));

/** Running contracts of the paper ledger: one line per contract, the remainder of each on the sheet. */
function ledgerLines(count: number): TestCell[][] {
  return Array.from({ length: count }, (_, index) => [
    `RAKOTO${index + 1}`, 'Jean', String(101201301000 + index), `034 00 000 ${String(index).padStart(2, '0')}`, 'Moto', `Haojue ${index + 1}`,
    8000, day(2023, 11, 2), day(2025, 1, 31), 100 + index, day(2024, 5, 6),
  ]);
}

async function openImport(page: Page): Promise<Locator> {
  await page.locator('.home-app').getByRole('button', { name: 'Paramètres' }).click();
  const settings = page.getByTestId('dialog-settings');
  await settings.getByRole('button', { name: 'Importer depuis un tableur' }).click();
  const dialog = page.getByTestId('dialog-import');
  await expect(dialog.getByRole('heading', { name: 'Importer depuis un tableur' })).toBeVisible();
  return dialog;
}

async function chooseFile(dialog: Locator, name: string, file: Blob) {
  await dialog.getByTestId('import-file').setInputFiles({ name, mimeType: file.type || 'application/octet-stream', buffer: Buffer.from(await file.arrayBuffer()) });
}

async function answerMessage(page: Page, text: string) {
  const message = page.getByTestId('message-dialog');
  await expect(message.locator('p')).toHaveText(text);
  await message.getByRole('button', { name: 'OK', exact: true }).click();
  await expect(message).toHaveCount(0);
}

test('50 running contracts from an .xlsx: two lines refused with their reasons, corrected, then every dossier on its screen', async ({ page, core }) => {
  await createClient(core, { nom: 'RAKOTO1', prenoms: 'Jean', cin: '101 201 301 000' });
  await page.reload();
  const lines = ledgerLines(50);
  const faulty = lines.map((line) => [...line]);
  faulty[9][7] = '31/02/2024';
  faulty[29][6] = 'huit mille';
  const dialog = await openImport(page);
  await chooseFile(dialog, 'cahier.xlsx', await xlsxFile([{ name: 'Contrats', rows: [HEADINGS, ...faulty] }]));

  await expect(dialog.getByTestId('import-preview').locator('tbody tr')).toHaveCount(5);
  // The first lines as the import reads them: the date cell a day, the rate an amount.
  await expect(dialog.getByTestId('import-preview').locator('tbody tr').first().locator('td')).toHaveText([
    '2', 'RAKOTO1', 'Jean', '101201301000', '034 00 000 00', 'Moto', 'Haojue 1', '8.000 Ar', '02/11/2023', '31/01/2025', '100 j', '06/05/2024',
  ]);
  await expect(dialog.getByLabel('Colonne Reste (jours)')).toHaveValue('9');
  const errors = dialog.getByTestId('import-errors');
  await expect(errors).toContainText('Corriger le fichier puis recommencer');
  await expect(errors.getByTestId('import-error-line')).toHaveText([
    'Ligne 11 : Date début : Date illisible : « 31/02/2024 ».',
    'Ligne 31 : Tarif : Tarif illisible : « huit mille ».',
  ]);
  await expect(dialog.getByRole('button', { name: /^Importer \d/ })).toHaveCount(0);
  expect((await core.call('GET', '/api/rentals')).body).toEqual([]);

  await chooseFile(dialog, 'cahier.xlsx', await xlsxFile([{ name: 'Contrats', rows: [HEADINGS, ...lines] }]));
  await expect(errors).toHaveCount(0);
  await dialog.getByRole('button', { name: 'Importer 50 dossiers et 49 clients' }).click();
  await answerMessage(page, 'Import terminé : 50 dossiers et 49 clients créés, 1 clients déjà enregistrés repris. Copie de sécurité faite avant l’import : credits-2024-05-15_1000-avant-import.db.');
  await expect(dialog).toHaveCount(0);

  const dossiers = (await core.call('GET', '/api/rentals')).body as { name: string; remaining_days: number; contract_days: number; notes: string }[];
  expect(dossiers).toHaveLength(50);
  const byName = new Map(dossiers.map((dossier) => [dossier.name, dossier]));
  expect(byName.get('RAKOTO1 Jean')).toMatchObject({ contract_days: 100, notes: 'ANCIEN_CONTRAT_CAHIER|DEPART=2024-05-06' });
  expect(byName.get('RAKOTO50 Jean')?.contract_days).toBe(149);
  await page.getByTestId('dialog-settings').getByRole('button', { name: 'Annuler' }).click();
  await openMode(page, 'VENTE LOCATION');
  await page.getByRole('button', { name: '8.000 Ar / j' }).click();
  // Every contract with the remainder of its line on the sheet (the table orders them by name).
  const expected = lines.map((_, index) => `RAKOTO${index + 1} JEAN HAOJUE ${index + 1} · ${100 + index} j`).sort();
  await expect.poll(async () => (await tableRows(page)).map((row) => `${row.name} · ${row.remaining?.split(' j ')[0]} j`).sort()).toEqual(expected);
});

test('an .ods of two sheets: the sheet and an unrecognised column chosen by the person', async ({ page, core }) => {
  const dialog = await openImport(page);
  const rows: TestCell[][] = [
    ['Client', 'Prénoms', 'Mode', 'Tarif', 'Date début'],
    ['RABE', 'Marie', 'journalière', 3000, day(2024, 5, 2)],
    ['RANDRIA', 'Paul', '', null, null],
  ];
  await chooseFile(dialog, 'agence.ods', odsFile([{ name: 'Notes', rows: [['rien']] }, { name: 'Clients', rows }]));
  await dialog.getByLabel('Feuille').selectOption({ label: 'Clients' });
  const errors = dialog.getByTestId('import-errors');
  await expect(errors.getByTestId('import-error-line')).toHaveText(['Ligne 2 : Nom : Nom obligatoire.', 'Ligne 3 : Nom : Nom obligatoire.']);
  // The screen with its sheet choice, columns, preview and errors holds no blocking accessibility fault.
  // The settings beneath keep their known exceptions (the reset zone's faded red).
  const known = [
    { selector: '.btn-dark', ratio: '2.63:1', what: '« Fermer », comme « Annuler » des autres boîtes' },
    { selector: '[data-testid="reset-zone"] button', ratio: '1.97:1', what: '« Réinitialiser toutes les données »' },
    { selector: '[data-testid="reset-zone"] p', ratio: '3.06:1', what: '« Attention : supprime les clients… »' },
  ];
  expect(await blockingViolations(page, known)).toEqual([]);
  await dialog.getByLabel('Colonne Nom').selectOption({ label: 'Client' });
  await expect(errors).toHaveCount(0);
  await dialog.getByRole('button', { name: 'Importer 1 dossiers et 2 clients' }).click();
  await answerMessage(page, 'Import terminé : 1 dossiers et 2 clients créés. Copie de sécurité faite avant l’import : credits-2024-05-15_1000-avant-import.db.');
  const clients = (await core.call('GET', '/api/rental-clients')).body as { nom: string; rental_type: string }[];
  expect(clients.map((client) => [client.nom, client.rental_type]).sort()).toEqual([['RABE', 'daily_simple'], ['RANDRIA', 'moto']]);
  const [dossier] = (await core.call('GET', '/api/rentals')).body as { name: string; notes: string; daily_rate: number }[];
  expect(dossier).toMatchObject({ name: 'RABE Marie', notes: 'APP_MODE=DAILY_SIMPLE', daily_rate: 3000 });
});

test('a .csv and the model file: the model is offered as a download that reads back whole', async ({ page, core }) => {
  const dialog = await openImport(page);
  await page.evaluate(() => {
    (window as unknown as { showSaveFilePicker?: unknown }).showSaveFilePicker = undefined;
  });
  const downloading = page.waitForEvent('download');
  await dialog.getByRole('button', { name: 'Télécharger le modèle' }).click();
  const download = await downloading;
  expect(download.suggestedFilename()).toBe('modele-import-vora.xlsx');
  const stream = await download.createReadStream();
  const chunks: Buffer[] = [];
  for await (const chunk of stream) chunks.push(chunk as Buffer);
  const model = await readSheetFile(new Blob([Buffer.concat(chunks)]), 'modele-import-vora.xlsx');
  expect('sheets' in model && model.sheets[0].rows[0]).toEqual([...HEADINGS.slice(0, 4), 'Adresse', 'Mode', ...HEADINGS.slice(4, 9), 'Jours', ...HEADINGS.slice(9)]);

  const csv = csvFile([['Nom', 'Prénom(s)', 'Tarif', 'Date début', 'Date fin', 'Jours'], ['RAVELO', 'Hery', '7 000 Ar', '06/05/2024', '', '30']]);
  await chooseFile(dialog, 'contrats.csv', csv);
  await dialog.getByRole('button', { name: 'Importer 1 dossiers et 1 clients' }).click();
  await answerMessage(page, 'Import terminé : 1 dossiers et 1 clients créés. Copie de sécurité faite avant l’import : credits-2024-05-15_1000-avant-import.db.');
  const [dossier] = (await core.call('GET', '/api/rentals')).body as Record<string, unknown>[];
  expect(dossier).toMatchObject({ name: 'RAVELO Hery', daily_rate: 7000, start_date: '2024-05-06', end_date: '', contract_days: 30 });
});

test.describe('in a plain browser', () => {
  test.use({ desktopBridge: false });

  test('the browser store imports the same sheet, without a copy to name', async ({ page }) => {
    const dialog = await openImport(page);
    await chooseFile(dialog, 'cahier.xlsx', await xlsxFile([{ name: 'Contrats', rows: [HEADINGS, ...ledgerLines(3)] }]));
    await dialog.getByRole('button', { name: 'Importer 3 dossiers et 3 clients' }).click();
    await answerMessage(page, 'Import terminé : 3 dossiers et 3 clients créés.');
    await page.getByTestId('dialog-settings').getByRole('button', { name: 'Annuler' }).click();
    await openMode(page, 'VENTE LOCATION');
    await page.getByRole('button', { name: '8.000 Ar / j' }).click();
    await expect.poll(() => rowNames(page)).toEqual(['RAKOTO1 JEAN HAOJUE 1', 'RAKOTO2 JEAN HAOJUE 2', 'RAKOTO3 JEAN HAOJUE 3']);
  });
});
