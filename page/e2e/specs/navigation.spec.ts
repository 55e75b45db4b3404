import { expect, test } from '../fixtures';
import { goHome, openMode } from '../lib/screen.mjs';

const MODES = [
  { title: 'VENTE LOCATION', theme: 'sage-app', firstTab: 'MOTO', tabs: ['MOTO', 'BICYCLETTE'] },
  { title: 'LOCATION JOURNALIERE SIMPLE', theme: 'violet-app', firstTab: 'LOCATION JOURNALIÈRE', tabs: ['LOCATION JOURNALIÈRE'] },
  { title: 'LOCATION SIMPLE A PAYER UNE SEULE FOIS', theme: 'blue-yellow-app', firstTab: 'VOITURE', tabs: ['VOITURE', 'MOTO', 'TUCTUC', 'BICYCLETTE', 'AUTRES'] },
];

// Texts as drawn (innerText), so a forced change of case would show.
const drawn = { useInnerText: true };

test('the page shell: title, root element and home screen texts', async ({ page }) => {
  await expect(page).toHaveTitle('VORA');
  await expect(page.locator('#root')).toHaveCount(1);
  const home = page.locator('.home-app');
  for (const expected of ['VORA', 'Application de location', 'CHOISIR LE TYPE DE LOCATION', 'Paramètres']) {
    await expect(home).toContainText(expected, drawn);
  }
  const cards = page.locator('.home-card');
  expect(await cards.evaluateAll((all) => all.map((card) => card.className.match(/home-card-(\w+)/)?.[1]))).toEqual(['sale', 'daily', 'onetime']);
  await expect(cards.locator('h2')).toHaveText(MODES.map((mode) => mode.title), drawn);
  expect(await cards.evaluateAll((all) => all.map((card) => (card as HTMLElement).innerText.split('\n').at(-1)))).toEqual(
    Array(3).fill('Ouvrir cette interface →'),
  );
  await expect(home).toHaveCSS('background-image', /linear-gradient\(135deg, rgb\(238, 242, 247\).*rgb\(254, 226, 226\)/);
});

test('each mode opens with its theme and entry tab, and the back button returns home', async ({ page }) => {
  for (const mode of MODES) {
    await openMode(page, mode.title);
    await expect(page.locator('[data-mode]'), `${mode.title} has ${mode.theme}`).toContainClass(mode.theme);
    await expect(page.locator('header h1')).toHaveText(mode.title, drawn);
    await expect(page.locator('[data-testid="tab-bar"] button')).toHaveText(mode.tabs, drawn);
    await expect(page.locator('[data-testid="tab-bar"] button[aria-pressed="true"]')).toHaveText(mode.firstTab, drawn);
    await expect(page.locator('[data-testid="client-cards"] h2')).toHaveText(new RegExp(`Fiches clients — ${mode.firstTab}`), drawn);
    await goHome(page);
    await expect(page.locator('[data-mode]')).toHaveCount(0);
  }
});

test('the daily theme: violet gradient, lilac top bar, violet main buttons; home is grey to pink again', async ({ page }) => {
  await openMode(page, 'LOCATION JOURNALIERE SIMPLE');
  const root = page.locator('[data-mode]');
  await expect(root).toHaveCSS('background-image', /rgb\(109, 40, 217\).*rgb\(139, 92, 246\) 42%.*rgb\(209, 213, 219\)/);
  await expect(root).toHaveCSS('color', 'rgb(17, 24, 39)');
  await expect(page.locator('.top-bar')).toHaveCSS('background-color', 'rgba(243, 232, 255, 0.95)');
  await expect(page.getByRole('button', { name: '+ Nouveau Dossier' })).toHaveCSS('background-color', 'rgb(91, 33, 182)');
  await goHome(page);
  await expect(page.locator('.home-app')).toHaveCSS('background-image', /rgb\(238, 242, 247\)/);
});

test('inputs inside a dialog: pale sage in the sale mode, white at 86% elsewhere', async ({ page }) => {
  const cases = [
    ['VENTE LOCATION', 'rgb(247, 251, 244)'],
    ['LOCATION SIMPLE A PAYER UNE SEULE FOIS', 'rgba(255, 255, 255, 0.86)'],
  ];
  for (const [title, background] of cases) {
    await openMode(page, title);
    // The search fields are inputs of the themed root; a dialog is drawn inside that root.
    await page.getByRole('button', { name: 'Paramètres' }).click();
    const dialog = page.locator('[data-testid="dialog-settings"]');
    await expect(dialog).toBeVisible();
    const probe = await dialog.evaluate((element) => {
      const input = document.createElement('input');
      input.className = 'input-dark';
      element.querySelector('[role="dialog"]')!.append(input);
      const colour = getComputedStyle(input).backgroundColor;
      input.remove();
      return colour;
    });
    expect(probe, title).toBe(background);
    await dialog.getByRole('button', { name: 'Fermer' }).click();
    await expect(dialog).toHaveCount(0);
    await goHome(page);
  }
});

test('leaving a mode empties both searches and hides both panels', async ({ page }) => {
  await openMode(page, 'VENTE LOCATION');
  await page.getByPlaceholder('Recherche nom, marque, date, montant...').fill('rakoto');
  await page.getByPlaceholder('Recherche client par nom ou prénom...').fill('jean');
  await page.getByRole('button', { name: 'Historique' }).click();
  await page.getByRole('button', { name: 'Clôturés' }).click();
  await expect(page.getByRole('button', { name: 'Masquer' })).toHaveCount(1);
  await expect(page.locator('[data-testid="history-panel"]')).toHaveCount(1);
  await expect(page.locator('[data-testid="closed-panel"]')).toHaveCount(1);
  await page.getByRole('button', { name: 'BICYCLETTE' }).click();

  await goHome(page);
  await openMode(page, 'LOCATION SIMPLE A PAYER UNE SEULE FOIS');
  await expect(page.getByPlaceholder('Recherche nom, marque, date, montant...')).toHaveValue('');
  await expect(page.getByPlaceholder('Recherche client par nom ou prénom...')).toHaveValue('');
  await expect(page.getByRole('button', { name: 'Historique' })).toHaveCount(1);
  await expect(page.locator('[data-testid="history-panel"]')).toHaveCount(0);
  await expect(page.locator('[data-testid="closed-panel"]')).toHaveCount(0);

  await goHome(page);
  await openMode(page, 'VENTE LOCATION');
  await expect(page.locator('[data-testid="tab-bar"] button[aria-pressed="true"]')).toHaveText('MOTO', drawn);
});
