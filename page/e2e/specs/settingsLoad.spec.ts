import { expect, test } from '../fixtures';
import { createDossier, writeSetting } from '../lib/fixtures.mjs';
import { openMode, rowNames } from '../lib/screen.mjs';

const drawn = { useInnerText: true };

test('stored rate lists and custom tabs shape the sale mode', async ({ page, core }) => {
  await writeSetting(core, 'rental_moto_rates', '9000');
  await writeSetting(core, 'rental_bike_rates', '3500, 3000');
  await writeSetting(core, 'rental_custom_tabs', JSON.stringify([
    { id: 'vtt', label: 'vtt', baseType: 'bicyclette', rates: [] },
    { id: 'tuk_tuk', label: 'Tuk Tuk', baseType: 'moto', rates: [15000, 12000] },
    { label: 'moto' },
  ]));
  await createDossier(core, { name: 'Tiana', brand: 'Bajaj', type: 'tuk_tuk', daily_rate: 12000, start_date: '2024-05-15' });
  await page.reload();
  await openMode(page, 'VENTE LOCATION');
  const tabs = page.locator('[data-testid="tab-bar"] button');
  const rates = page.locator('[data-testid="rate-buttons"] button');

  await expect(tabs).toHaveText(['MOTO', 'TUK TUK', 'BICYCLETTE', 'VTT'], drawn);
  await expect(rates).toHaveText(['7.000 Ar / j', '9.000 Ar / j', '32.000 Ar / j', 'TOUS LES VERSEMENTS'], drawn);

  await page.getByRole('button', { name: 'TUK TUK' }).click();
  await expect(rates).toHaveText(['12.000 Ar / j', '15.000 Ar / j', 'TOUS LES VERSEMENTS'], drawn);
  await expect.poll(() => rowNames(page)).toEqual(['TIANA BAJAJ']);
  await expect(page.locator('[data-testid="client-cards"] h2')).toHaveText(/Fiches clients — TUK TUK/, drawn);

  await page.getByRole('button', { name: 'VTT' }).click();
  await expect(rates).toHaveText(['3.000 Ar / j', '3.500 Ar / j', 'TOUS LES VERSEMENTS'], drawn);
  await expect(page.locator('[data-testid="rate-buttons"] button[aria-pressed="true"]')).toHaveText('3.000 Ar / j', drawn);
});

test('the window coming back redraws the controls and gives the focus back', async ({ page }) => {
  await openMode(page, 'VENTE LOCATION');
  const search = page.getByTestId('dossier-search');
  await search.focus();
  const during = await page.evaluate(async () => {
    window.dispatchEvent(new Event('focus'));
    await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 10)));
    const input = document.querySelector<HTMLInputElement>('[data-testid="dossier-search"]')!;
    return { marker: document.documentElement.classList.contains('repaint-controls'), transform: input.style.transform };
  });
  expect(during).toEqual({ marker: true, transform: 'translateZ(0px)' });
  await expect(page.locator('html')).not.toContainClass('repaint-controls');
  // Checked at once: the redraw ends with the transform gone and the focus back.
  expect(await search.evaluate((input) => input.style.transform)).toBe('');
  expect(await search.evaluate((input) => document.activeElement === input)).toBe(true);
});
