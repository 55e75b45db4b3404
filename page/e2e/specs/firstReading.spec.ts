import type { Page } from '@playwright/test';
import { expect, test } from '../fixtures';
import { createClient, createDossier } from '../lib/fixtures.mjs';
import { openMode, rowNames } from '../lib/screen.mjs';

const cardValues = (page: Page) => page.locator('[data-testid="summary-cards"] > div > div:nth-child(2)').allInnerTexts();

// The first reading of the lists made to answer late on purpose: until it has answered,
// the mode screen must say it is loading, never that the store is empty.

test('until the first reading answers, the cards, the totals and the table say they are loading; then they show the store', async ({ page, core, heldAnswers }) => {
  await createClient(core, { nom: 'RAKOTO', prenoms: 'Jean', rental_type: 'moto' });
  await createDossier(core, { name: 'RAKOTO Jean', brand: 'Honda', client_id: 1, start_date: '2024-05-01', contract_days: 30 });
  const hold = heldAnswers.hold('/api/rental-clients');
  await page.reload();
  await page.locator('.home-app').waitFor();
  await openMode(page, 'VENTE LOCATION');
  await hold.arrived;
  // The rates are not held back: the dossier's rate can be chosen while the lists are on their way.
  await page.getByRole('button', { name: '8.000 Ar / j' }).click();

  const cards = page.getByTestId('client-cards');
  await expect(page.getByTestId('clients-loading')).toHaveText('Chargement des clients…');
  await expect(cards).not.toContainText('Aucun client enregistré pour cette section.');
  await expect(page.getByTestId('dossiers-loading')).toHaveText('Chargement des dossiers…');
  await expect(page.getByTestId('dossier-table')).not.toContainText('Aucun dossier dans cette catégorie.');
  await expect(page.getByTestId('totals-row')).toHaveCount(0);
  expect(await cardValues(page)).toEqual(['…', '…', '…', '…']);

  hold.release();
  await expect(page.getByTestId('client-card')).toHaveCount(1);
  await expect(page.getByTestId('clients-loading')).toHaveCount(0);
  await expect(page.getByTestId('dossiers-loading')).toHaveCount(0);
  await expect.poll(() => rowNames(page)).toEqual(['RAKOTO JEAN HONDA']);
  await expect(page.getByTestId('totals-row')).toHaveCount(1);
  // 30 days at 8000 from 1 May: 13 working days due by 15 May, nothing paid.
  await expect.poll(() => cardValues(page)).toEqual(['104.000 Ar', '1', '13 j · 104.000 Ar', '240.000 Ar']);
});

test('an empty store is told as empty once its first reading has answered', async ({ page, heldAnswers }) => {
  const hold = heldAnswers.hold('/api/rental-clients');
  await page.reload();
  await page.locator('.home-app').waitFor();
  await openMode(page, 'VENTE LOCATION');
  await hold.arrived;
  await expect(page.getByTestId('clients-loading')).toBeVisible();
  hold.release();
  await expect(page.getByTestId('client-cards')).toContainText('Aucun client enregistré pour cette section.');
  await expect(page.getByTestId('dossier-table')).toContainText('Aucun dossier dans cette catégorie.');
  await expect.poll(() => cardValues(page)).toEqual(['0 Ar', '0', '0 j · 0 Ar', '0 Ar']);
});
