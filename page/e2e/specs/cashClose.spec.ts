import type { Locator, Page } from '@playwright/test';
import { expect, test } from '../fixtures';
import type { CoreProcess } from '../lib/coreProcess.mjs';
import { createDossier } from '../lib/fixtures.mjs';
import { printedFrom, watchPrintedWindows } from '../lib/printedWindows';
import { openMode } from '../lib/screen.mjs';

async function payToday(core: CoreProcess, id: number, amount: number, payment_method: string | null) {
  const answer = await core.call('POST', `/api/rentals/${id}/payment`, { amount, date: '2024-05-15', note: '', payment_method });
  expect(answer.status).toBe(200);
}

async function openJournal(page: Page): Promise<Locator> {
  await page.getByRole('button', { name: 'Journal de caisse' }).click();
  const dialog = page.getByTestId('cash-journal');
  await expect(dialog.getByTestId('journal-content')).toHaveAttribute('data-from', '2024-05-15');
  const box = dialog.getByTestId('cash-close-box');
  await expect(box.getByRole('heading', { name: 'Clôture de caisse' })).toBeVisible();
  return box;
}

const counted = (box: Locator) => box.locator('label', { hasText: 'Espèces comptées' }).locator('input');

test('the day’s cash closed short, over and exact, then marked for review by a later cash payment', async ({ page, core }) => {
  const id = await createDossier(core, { name: 'Rabe', brand: 'Honda', start_date: '2024-05-06', end_date: '2024-07-04', contract_days: 50 });
  await payToday(core, id, 10000, 'especes');
  await payToday(core, id, 5000, 'especes');
  await payToday(core, id, 7000, 'mvola');
  await payToday(core, id, 3000, null);
  await page.reload();
  await page.locator('.home-app').waitFor();
  await openMode(page, 'VENTE LOCATION');

  let box = await openJournal(page);
  // Only the cash payments are expected in the drawer.
  await expect(box.getByTestId('cash-close-expected')).toHaveText('15.000 Ar');
  await expect(box.getByTestId('cash-close-latest')).toHaveCount(0);
  await expect(box.getByRole('button', { name: 'Enregistrer la clôture' })).toBeDisabled();

  const counts: [string, string, string, string][] = [
    ['13000', 'Manque 2.000 Ar', 'false', 'billets comptés deux fois'],
    ['15500', 'Excédent 500 Ar', 'false', ''],
    ['15000', 'Écart : 0 Ar', 'true', 'juste'],
  ];
  for (const [count, text, balanced, note] of counts) {
    await counted(box).fill(count);
    const live = box.getByTestId('cash-close-live-difference');
    await expect(live).toHaveText(text);
    await expect(live).toHaveAttribute('data-balanced', balanced);
    await expect(live).toHaveClass(balanced === 'true' ? /text-green-700/ : /text-red-700/);
    await box.locator('label', { hasText: 'Note' }).locator('input').fill(note);
    await box.getByRole('button', { name: 'Enregistrer la clôture' }).click();
    await expect(counted(box)).toHaveValue('');
  }
  // The newest close first; the earlier ones stay listed.
  await expect(box.getByTestId('cash-close-difference')).toHaveText(['Écart : 0 Ar', 'Excédent 500 Ar', 'Manque 2.000 Ar']);
  await expect(box.getByTestId('cash-close').first()).toContainText('15/05/2024 à 10:00');
  await expect(box.getByTestId('cash-close').first()).toContainText('juste');
  await expect(box.getByTestId('cash-close-review')).toHaveCount(0);
  const stored = (await core.call('GET', '/api/cash-closes?date=2024-05-15')).body as { closes: { counted: number; expected: number }[] };
  expect(stored.closes.map((close) => [close.counted, close.expected])).toEqual([[15000, 15000], [15500, 15000], [13000, 15000]]);

  // A cash payment recorded later for the closed day.
  await page.getByTestId('cash-journal').getByRole('button', { name: 'Fermer' }).click();
  await payToday(core, id, 2000, 'especes');
  box = await openJournal(page);
  await expect(box.getByTestId('cash-close-review')).toHaveText('à revoir · attendues maintenant 17.000 Ar');
  await expect(box.getByTestId('cash-close-expected')).toHaveText('17.000 Ar');

  // The close prints on the receipt roll, with its review.
  await watchPrintedWindows(page);
  const popup = await printedFrom(page, () => box.getByRole('button', { name: 'Imprimer la clôture' }).click());
  await expect(popup).toHaveTitle('Clôture de caisse');
  await expect(popup.locator('h1')).toHaveText('CLÔTURE DE CAISSE');
  await expect(popup.locator('.amount')).toHaveText('Écart : 0 Ar');
  await expect(popup.locator('body')).toContainText('À revoir : espèces attendues maintenant 17.000 Ar');
  await popup.close();

  // Closed again: the newest close counts.
  await counted(box).fill('17000');
  await box.getByRole('button', { name: 'Enregistrer la clôture' }).click();
  await expect(box.getByTestId('cash-close-difference')).toHaveCount(4);
  await expect(box.getByTestId('cash-close-review')).toHaveCount(0);
});
