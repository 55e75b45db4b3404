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
  // From here the page's timers and frames run only when the test moves its clock. The clock
  // runs on its own between these two steps: the pause lies far enough ahead of the start
  // that a slow machine cannot pass it first.
  const start = Date.now();
  await page.clock.install({ time: start });
  await page.clock.pauseAt(start + 3_600_000);
  const state = () =>
    page.evaluate(() => {
      const input = document.querySelector<HTMLInputElement>('[data-testid="dossier-search"]')!;
      return {
        marker: document.documentElement.classList.contains('repaint-controls'),
        transform: input.style.transform,
        focused: document.activeElement === input,
      };
    });
  const comeBack = () => page.evaluate(() => window.dispatchEvent(new Event('focus')));
  const redrawing = { marker: true, transform: 'translateZ(0px)', focused: true };

  // Frames come every 16 ms and a redraw lasts 80 ms: the first one starts by 16 and would end
  // between 80 and 96; the second starts between 40 and 56 and ends between 120 and 136.
  await comeBack();
  await page.clock.runFor(20);
  expect(await state()).toEqual(redrawing);
  // The focus lost meanwhile, and back again while the first redraw is on:
  // its end must not cut the second short, and the focus comes back at the end.
  await page.evaluate(() => (document.activeElement as HTMLElement).blur());
  await page.clock.runFor(20);
  await comeBack();
  await page.clock.runFor(60);
  expect(await state()).toEqual({ ...redrawing, focused: false });
  await page.clock.runFor(100);
  expect(await state()).toEqual({ marker: false, transform: '', focused: true });
});
