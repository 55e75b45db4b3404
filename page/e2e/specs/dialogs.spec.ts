import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import type { Locator } from '@playwright/test';
import { expect, test } from '../fixtures';
import { createDossier } from '../lib/fixtures.mjs';
import { openMode, rowNames } from '../lib/screen.mjs';

const zIndexOf = (locator: Locator) => locator.evaluate((element) => Number(getComputedStyle(element).zIndex));

test('the message dialog is drawn above an open dialog, which stays open beneath it', async ({ page, core }) => {
  await createDossier(core, { name: 'Rasoa', daily_rate: 7000, start_date: '2024-05-15' });
  await page.reload();
  await openMode(page, 'VENTE LOCATION');
  await expect.poll(() => rowNames(page)).toEqual(['RASOA MARQUE']);

  await page.getByRole('button', { name: 'Paramètres' }).click();
  const settings = page.getByTestId('dialog-settings');
  await expect(settings).toBeVisible();
  // The settings dialog covers the table; a message raised meanwhile must come above it
  // (here the one of a summary window that cannot be opened).
  await page.evaluate(() => {
    window.open = () => null;
  });
  await page.locator('tr[data-dossier-id] button', { hasText: 'PDF' }).evaluate((button) => (button as HTMLButtonElement).click());
  const message = page.getByTestId('message-dialog');
  await expect(message).toBeVisible();
  expect(await zIndexOf(message)).toBeGreaterThan(await zIndexOf(settings));
  await expect(message.locator('h2')).toHaveText('MESSAGE IMPORTANT', { useInnerText: true });
  await expect(message.locator('p')).toHaveCSS('white-space', 'pre-line');
  const onTop = () =>
    page.evaluate(() => (document.elementFromPoint(innerWidth / 2, innerHeight / 2)?.closest('[data-testid]') as HTMLElement | null)?.dataset.testid);
  await expect.poll(onTop).toBe('message-dialog');

  await message.getByRole('button', { name: 'OK' }).click();
  await expect(message).toHaveCount(0);
  await expect(settings).toBeVisible();

  await settings.click({ position: { x: 5, y: 5 } });
  await expect(settings).toHaveCount(0);
});

test.describe('a core that cannot open its database', () => {
  // A folder where the database file should be: the core refuses it and quits, so every call fails.
  test.use({
    dbPathIn: async ({}, use) =>
      use((folder: string) => {
        const path = join(folder, 'not-a-file.db');
        mkdirSync(path);
        return path;
      }),
  });

  test('a failing core empties the lists without any message', async ({ page }) => {
    await openMode(page, 'VENTE LOCATION');
    await page.getByRole('button', { name: 'TOUS LES VERSEMENTS' }).click();
    await expect(page.locator('[data-testid="dossier-table"] tbody tr').first()).toHaveText('Aucun dossier dans cette catégorie.', { useInnerText: true });
    await expect(page.getByTestId('message-dialog')).toHaveCount(0);
    await expect(page.getByText('Aucun client enregistré pour cette section.')).toHaveCount(1);
    // Every read was rejected through the desktop bridge: the rate list keeps its defaults.
    await expect(page.locator('[data-testid="rate-buttons"] button')).toHaveCount(7);
  });
});
