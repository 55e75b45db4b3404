import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { assert, eventually } from '../lib/assert.mjs';
import { createDossier } from '../lib/fixtures.mjs';
import { test } from '../lib/registry.mjs';
import { openMode, rowNames } from '../lib/screen.mjs';

const zIndexOf = (locator) => locator.evaluate((element) => Number(getComputedStyle(element).zIndex));

test('the message dialog is drawn above an open dialog, which stays open beneath it', async ({ page, core }) => {
  await createDossier(core, { name: 'Rasoa', daily_rate: 7000, start_date: '2024-05-15' });
  await page.reload();
  await openMode(page, 'VENTE LOCATION');
  await eventually(() => rowNames(page), ['RASOA MARQUE']);

  await page.getByRole('button', { name: 'Paramètres' }).click();
  const settings = page.getByTestId('dialog-settings');
  await settings.waitFor();
  // The settings dialog covers the table; a message raised meanwhile must come above it.
  await page.locator('tr[data-dossier-id] button', { hasText: 'PDF' }).evaluate((button) => button.click());
  const message = page.getByTestId('message-dialog');
  await message.waitFor();
  assert.ok((await zIndexOf(message)) > (await zIndexOf(settings)));
  assert.equal(await message.locator('h2').innerText(), 'MESSAGE IMPORTANT');
  assert.equal(await message.locator('p').evaluate((element) => getComputedStyle(element).whiteSpace), 'pre-line');
  const onTop = await page.evaluate(() => document.elementFromPoint(innerWidth / 2, innerHeight / 2)?.closest('[data-testid]')?.dataset.testid);
  assert.equal(onTop, 'message-dialog');

  await message.getByRole('button', { name: 'OK' }).click();
  await message.waitFor({ state: 'detached' });
  assert.equal(await settings.isVisible(), true);

  await settings.click({ position: { x: 5, y: 5 } });
  await settings.waitFor({ state: 'detached' });
});

test('a failing core empties the lists without any message', async ({ page }) => {
  await openMode(page, 'VENTE LOCATION');
  await page.getByRole('button', { name: 'TOUS LES VERSEMENTS' }).click();
  await eventually(() => page.locator('[data-testid="dossier-table"] tbody tr').first().innerText(), 'Aucun dossier dans cette catégorie.');
  assert.equal(await page.getByTestId('message-dialog').count(), 0);
  assert.equal(await page.getByText('Aucun client enregistré pour cette section.').count(), 1);
  // Every read answered 500 through the desktop bridge: the rate list keeps its defaults.
  assert.equal(await page.locator('[data-testid="rate-buttons"] button').count(), 7);
}, {
  session: {
    // A folder where the database file should be: every request of the core fails.
    dbPathIn: (folder) => {
      const path = join(folder, 'not-a-file.db');
      mkdirSync(path);
      return path;
    },
  },
});
