import { readFile, writeFile } from 'node:fs/promises';
import type { Download, Locator, Page } from '@playwright/test';
import { expect, test } from '../fixtures';
import type { CoreProcess } from '../lib/coreProcess.mjs';
import { createClient, createDossier, pay, writeSetting } from '../lib/fixtures.mjs';
import { passActionGate, refuseActionGate } from '../lib/passwordGate';
import { openMode, rowNames } from '../lib/screen.mjs';

const drawn = { useInnerText: true };
const FILE_NAME = 'BACKUP_LOCATIONS_2024-05-15.json';

type BackupDocument = {
  rentals: { id: number; name: string }[];
  rental_clients: { id: number; nom: string }[];
  rental_movements: { id: number; type: string }[];
  settings: { key: string; value: string | null }[];
};

async function coreBackup(core: CoreProcess): Promise<BackupDocument> {
  return (await core.call('GET', '/api/backup/rentals')).body as BackupDocument;
}

/** A client and a dossier in a custom tab with a payment, a moto dossier, and the agency's name. */
async function seedStore(core: CoreProcess) {
  await writeSetting(core, 'rental_custom_tabs', JSON.stringify([{ id: 'tuk_tuk', label: 'TUK TUK', baseType: 'moto', rates: [15000] }]));
  await writeSetting(core, 'agency_raison_sociale', 'VORA SARL');
  const client = await createClient(core, { nom: 'RAKOTO', prenoms: 'Jean', rental_type: 'tuk_tuk' });
  const id = await createDossier(core, { name: 'RAKOTO Jean', brand: 'Bajaj', type: 'tuk_tuk', daily_rate: 15000, client_id: client });
  await pay(core, id, 30000, '2024-05-10');
  await createDossier(core, { name: 'RABE Paul', brand: 'Honda', daily_rate: 7000 });
}

async function openSettings(page: Page): Promise<Locator> {
  const home = page.locator('.home-app');
  if (await home.count()) await home.getByRole('button', { name: 'Paramètres' }).click();
  else await page.locator('header').getByRole('button', { name: 'Paramètres' }).click();
  const dialog = page.getByTestId('dialog-settings');
  await expect(dialog.getByRole('heading', { name: 'Paramètres location' })).toBeVisible();
  return dialog;
}

async function expectMessage(page: Page, text: string) {
  await expect(page.getByTestId('message-dialog').locator('p')).toHaveText(text);
}

/** Answers the open message; done when it is gone or another has taken its place. */
async function answerMessage(page: Page, button: 'OK' | 'Annuler' = 'OK') {
  const message = page.getByTestId('message-dialog');
  const text = await message.locator('p').innerText();
  await message.getByRole('button', { name: button, exact: true }).click();
  await expect(message.locator('p:not(.dialog-closing *)').filter({ hasText: text })).toHaveCount(0);
}

async function downloadedText(download: Download): Promise<string> {
  return readFile(await download.path(), 'utf8');
}

/** The web view's save-file dialog, replaced for the test: none, or one that records what it is given. */
async function useSavePicker(page: Page, kind: 'none' | 'recording' | 'cancelled' | 'failing') {
  await page.evaluate((kind) => {
    const host = window as unknown as Record<string, unknown> & { __picker: { asked: unknown[]; written: string[]; types: string[] } };
    host.__picker = { asked: [], written: [], types: [] };
    if (kind === 'none') {
      host.showSaveFilePicker = undefined;
      return;
    }
    host.showSaveFilePicker = async (options: unknown) => {
      host.__picker.asked.push(options);
      if (kind === 'cancelled') throw new DOMException('Fermé par l’utilisateur.', 'AbortError');
      if (kind === 'failing') throw new DOMException('Refusé.', 'SecurityError');
      return {
        createWritable: async () => ({
          write: async (data: Blob) => {
            host.__picker.written.push(await data.text());
            host.__picker.types.push(data.type);
          },
          close: async () => undefined,
        }),
      };
    };
  }, kind);
}

const pickerRecord = (page: Page) =>
  page.evaluate(() => (window as unknown as { __picker: { asked: unknown[]; written: string[]; types: string[] } }).__picker);

test('without a save-file dialog the backup is a download of the core’s document, under the day’s name', async ({ page, core }) => {
  await seedStore(core);
  await page.reload();
  await useSavePicker(page, 'none');
  const dialog = await openSettings(page);
  const expected = await coreBackup(core);

  for (let backup = 0; backup < 2; backup++) {
    const downloading = page.waitForEvent('download');
    await dialog.getByRole('button', { name: 'Sauvegarde' }).click();
    const download = await downloading;
    expect(download.suggestedFilename()).toBe(FILE_NAME);
    const text = await downloadedText(download);
    expect(JSON.parse(text)).toEqual(expected);
    expect(text).toBe(JSON.stringify(expected, null, 2));
    expect(text.split('\n').slice(0, 4)).toEqual(['{', '  "cash_closes": [],', '  "module": "rentals",', '  "rental_clients": [']);
  }
  expect(expected.rentals.map((dossier) => dossier.name)).toEqual(['RAKOTO Jean', 'RABE Paul']);
  await expect(dialog).toBeVisible();
  await expect(page.getByTestId('message-dialog')).toHaveCount(0);
});

test('the save-file dialog writes the file and tells; cancelled it writes nothing; failing it gives way to a download', async ({ page, core }) => {
  await seedStore(core);
  const dialog = await openSettings(page);
  const expected = JSON.stringify(await coreBackup(core), null, 2);
  const downloads: Download[] = [];
  page.on('download', (download) => downloads.push(download));

  await useSavePicker(page, 'recording');
  await dialog.getByRole('button', { name: 'Sauvegarde' }).click();
  await expectMessage(page, 'Sauvegarde enregistrée avec succès.');
  await answerMessage(page);
  expect(await pickerRecord(page)).toEqual({
    asked: [{ suggestedName: FILE_NAME, types: [{ description: 'Fichier JSON', accept: { 'application/json': ['.json'] } }] }],
    written: [expected],
    types: ['application/json'],
  });
  await expect(dialog).toBeVisible();

  await useSavePicker(page, 'cancelled');
  await dialog.getByRole('button', { name: 'Sauvegarde' }).click();
  await expect.poll(async () => (await pickerRecord(page)).asked.length).toBe(1);

  // A download from the cancelled dialog would have come before this one.
  await useSavePicker(page, 'failing');
  const downloading = page.waitForEvent('download');
  await dialog.getByRole('button', { name: 'Sauvegarde' }).click();
  const download = await downloading;
  expect(download.suggestedFilename()).toBe(FILE_NAME);
  expect(await downloadedText(download)).toBe(expected);
  expect(downloads).toHaveLength(1);
  await expect(page.getByTestId('message-dialog')).toHaveCount(0);
});

test('a restore asks first, brings the data and the custom tabs of the file back, and can be asked again for the same file', async ({ page, core }, testInfo) => {
  await seedStore(core);
  const saved = await coreBackup(core);
  const file = testInfo.outputPath(FILE_NAME);
  await writeFile(file, JSON.stringify(saved, null, 2));

  // The store changes after the backup.
  await writeSetting(core, 'rental_custom_tabs', '[]');
  await createDossier(core, { name: 'SOA Marie', brand: 'Yamaha', daily_rate: 7000 });
  await page.reload();
  await openMode(page, 'VENTE LOCATION');
  await expect(page.locator('[data-testid="tab-bar"] button')).toHaveText(['MOTO', 'BICYCLETTE'], drawn);
  await expect.poll(() => rowNames(page)).toEqual(['RABE PAUL HONDA', 'SOA MARIE YAMAHA']);
  const dialog = await openSettings(page);

  const chooserFiles = () => page.getByTestId('restore-file').evaluate((input: HTMLInputElement) => input.files?.length);
  /** "Restauration", the backup file chosen in the system's chooser. */
  const chooseFile = async () => {
    const choosing = page.waitForEvent('filechooser');
    await dialog.getByRole('button', { name: 'Restauration' }).click();
    const chooser = await choosing;
    expect(chooser.isMultiple()).toBe(false);
    await chooser.setFiles(file);
  };
  await expect(page.getByTestId('restore-file')).toHaveAttribute('accept', 'application/json');

  // A wrong action password keeps the gate open; closing it asks nothing more and clears the chooser.
  await chooseFile();
  await refuseActionGate(page, 'Protection restauration');
  expect(await chooserFiles()).toBe(0);
  expect((await coreBackup(core)).rentals).toHaveLength(3);

  // Annuler clears the chooser, so that the same file asks again.
  await chooseFile();
  await passActionGate(page);
  await expectMessage(page, 'Cette restauration remplacera les données location. Continuer ?');
  await answerMessage(page, 'Annuler');
  expect(await chooserFiles()).toBe(0);
  expect((await coreBackup(core)).rentals).toHaveLength(3);

  await chooseFile();
  await passActionGate(page);
  await expectMessage(page, 'Cette restauration remplacera les données location. Continuer ?');
  await answerMessage(page, 'OK');
  await expectMessage(page, 'Restauration réussie.');
  await expect(dialog).toHaveCount(0);
  await answerMessage(page);

  const restored = await coreBackup(core);
  expect(restored.rentals.map((dossier) => [dossier.id, dossier.name])).toEqual(saved.rentals.map((dossier) => [dossier.id, dossier.name]));
  expect(restored.rental_movements.map((movement) => movement.id)).toEqual(saved.rental_movements.map((movement) => movement.id));
  expect(restored.settings).toEqual(saved.settings);
  await expect(page.locator('[data-testid="tab-bar"] button')).toHaveText(['MOTO', 'TUK TUK', 'BICYCLETTE'], drawn);
  await expect.poll(() => rowNames(page)).toEqual(['RABE PAUL HONDA']);
  await page.getByRole('button', { name: 'TUK TUK', exact: true }).click();
  await expect.poll(() => rowNames(page)).toEqual(['RAKOTO JEAN BAJAJ']);
});

test('a file the core refuses restores nothing and the dialog stays open', async ({ page, core }, testInfo) => {
  await seedStore(core);
  const before = await coreBackup(core);
  const file = testInfo.outputPath('abime.json');
  await writeFile(file, '{"rentals": [ pas du json');
  const dialog = await openSettings(page);
  await page.getByTestId('restore-file').setInputFiles(file);
  await passActionGate(page);
  await answerMessage(page, 'OK');
  await expectMessage(page, 'Erreur lors de la restauration.');
  await answerMessage(page);
  await expect(dialog).toBeVisible();
  expect(await coreBackup(core)).toEqual(before);
});

test('the reset erases clients, dossiers and movements after two confirmations and keeps the settings', async ({ page, core }) => {
  await seedStore(core);
  await page.reload();
  await openMode(page, 'VENTE LOCATION');
  await expect.poll(() => rowNames(page)).toEqual(['RABE PAUL HONDA']);
  const dialog = await openSettings(page);
  await expect(dialog.getByText('Attention : supprime les clients, contrats et historiques. Action irréversible.')).toBeVisible();
  const first = 'AVERTISSEMENT : cette action supprime définitivement tous les clients, contrats et historiques de location. Continuer ?';
  const last = 'Dernière confirmation : voulez-vous vraiment réinitialiser toutes les données ?';
  const reset = dialog.getByRole('button', { name: 'Réinitialiser toutes les données' });

  // A wrong action password asks nothing more and sends nothing.
  await reset.click();
  await refuseActionGate(page, 'Protection réinitialisation');
  await expect(dialog).toBeVisible();

  // Annuler at either question sends nothing.
  for (const answers of [['Annuler'], ['OK', 'Annuler']] as const) {
    await reset.click();
    await passActionGate(page);
    for (const [index, answer] of answers.entries()) {
      await expectMessage(page, index === 0 ? first : last);
      await answerMessage(page, answer);
    }
    await expect(dialog).toBeVisible();
    const kept = await coreBackup(core);
    expect([kept.rentals.length, kept.rental_clients.length, kept.rental_movements.length]).toEqual([2, 1, 3]);
  }

  const settings = (await coreBackup(core)).settings;
  await reset.click();
  await passActionGate(page);
  await expectMessage(page, first);
  await answerMessage(page, 'OK');
  await expectMessage(page, last);
  await answerMessage(page, 'OK');
  await expectMessage(page, 'Toutes les données ont été réinitialisées.');
  await expect(dialog).toHaveCount(0);
  await answerMessage(page);

  const after = await coreBackup(core);
  expect([after.rentals, after.rental_clients, after.rental_movements]).toEqual([[], [], []]);
  expect(after.settings).toEqual(settings);
  await expect.poll(() => rowNames(page)).toEqual([]);
  await expect(page.locator('[data-testid="tab-bar"] button')).toHaveText(['MOTO', 'TUK TUK', 'BICYCLETTE'], drawn);
});
