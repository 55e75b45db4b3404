import { assert, eventually } from '../lib/assert.mjs';
import { createDossier, writeSetting } from '../lib/fixtures.mjs';
import { test } from '../lib/registry.mjs';
import { openMode, rowNames } from '../lib/screen.mjs';

const tabLabels = (page) => page.locator('[data-testid="tab-bar"] button').allInnerTexts();
const rateLabels = (page) => page.locator('[data-testid="rate-buttons"] button').allInnerTexts();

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

  await eventually(() => tabLabels(page), ['MOTO', 'TUK TUK', 'BICYCLETTE', 'VTT']);
  assert.deepEqual(await rateLabels(page), ['7.000 Ar / j', '9.000 Ar / j', '32.000 Ar / j', 'TOUS LES VERSEMENTS']);

  await page.getByRole('button', { name: 'TUK TUK' }).click();
  await eventually(() => rateLabels(page), ['12.000 Ar / j', '15.000 Ar / j', 'TOUS LES VERSEMENTS']);
  await eventually(() => rowNames(page), ['TIANA BAJAJ']);
  assert.match(await page.locator('[data-testid="client-cards"] h2').innerText(), /Fiches clients — TUK TUK/);

  await page.getByRole('button', { name: 'VTT' }).click();
  await eventually(() => rateLabels(page), ['3.000 Ar / j', '3.500 Ar / j', 'TOUS LES VERSEMENTS']);
  assert.equal(await page.locator('[data-testid="rate-buttons"] button[aria-pressed="true"]').innerText(), '3.000 Ar / j');
});

test('the window coming back redraws the controls and gives the focus back', async ({ page }) => {
  await openMode(page, 'VENTE LOCATION');
  const search = page.getByTestId('dossier-search');
  await search.focus();
  const during = await page.evaluate(async () => {
    window.dispatchEvent(new Event('focus'));
    await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 10)));
    const input = document.querySelector('[data-testid="dossier-search"]');
    return { marker: document.documentElement.classList.contains('repaint-controls'), transform: input.style.transform };
  });
  assert.deepEqual(during, { marker: true, transform: 'translateZ(0px)' });
  await eventually(() => page.evaluate(() => document.documentElement.classList.contains('repaint-controls')), false);
  assert.equal(await search.evaluate((input) => input.style.transform), '');
  assert.equal(await search.evaluate((input) => document.activeElement === input), true);
});
