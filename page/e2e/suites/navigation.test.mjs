import { assert, eventually } from '../lib/assert.mjs';
import { test } from '../lib/registry.mjs';
import { goHome, openMode } from '../lib/screen.mjs';

const MODES = [
  { title: 'VENTE LOCATION', theme: 'sage-app', firstTab: 'MOTO', tabs: ['MOTO', 'BICYCLETTE'] },
  { title: 'LOCATION JOURNALIERE SIMPLE', theme: 'violet-app', firstTab: 'LOCATION JOURNALIÈRE', tabs: ['LOCATION JOURNALIÈRE'] },
  { title: 'LOCATION SIMPLE A PAYER UNE SEULE FOIS', theme: 'blue-yellow-app', firstTab: 'VOITURE', tabs: ['VOITURE', 'MOTO', 'TUCTUC', 'BICYCLETTE', 'AUTRES'] },
];

const style = (locator, property) => locator.evaluate((element, name) => getComputedStyle(element)[name], property);

test('the page shell: title, root element and home screen texts', async ({ page }) => {
  assert.equal(await page.title(), 'VORA');
  assert.equal(await page.locator('#root').count(), 1);
  const home = page.locator('.home-app');
  // innerText is the text as drawn, so a forced change of case would show here.
  const text = await home.innerText();
  for (const expected of ['VORA', 'Application de location', 'CHOISIR LE TYPE DE LOCATION', 'Paramètres']) {
    assert.ok(text.includes(expected), `home screen shows ${expected}`);
  }
  const cards = page.locator('.home-card');
  assert.deepEqual(
    await cards.evaluateAll((all) => all.map((card) => card.className.match(/home-card-(\w+)/)[1])),
    ['sale', 'daily', 'onetime'],
  );
  assert.deepEqual(await cards.locator('h2').allInnerTexts(), MODES.map((mode) => mode.title));
  assert.deepEqual(await cards.evaluateAll((all) => all.map((card) => card.innerText.split('\n').at(-1))), Array(3).fill('Ouvrir cette interface →'));
  assert.match(await style(home, 'backgroundImage'), /linear-gradient\(135deg, rgb\(238, 242, 247\).*rgb\(254, 226, 226\)/);
});

test('each mode opens with its theme and entry tab, and the back button returns home', async ({ page }) => {
  for (const mode of MODES) {
    await openMode(page, mode.title);
    const root = page.locator('[data-mode]');
    assert.ok((await root.getAttribute('class')).split(' ').includes(mode.theme), `${mode.title} has ${mode.theme}`);
    assert.equal(await page.locator('header h1').innerText(), mode.title);
    assert.deepEqual(await page.locator('[data-testid="tab-bar"] button').allInnerTexts(), mode.tabs);
    assert.equal(await page.locator('[data-testid="tab-bar"] button[aria-pressed="true"]').innerText(), mode.firstTab);
    assert.match(await page.locator('[data-testid="client-cards"] h2').innerText(), new RegExp(`Fiches clients — ${mode.firstTab}`));
    await goHome(page);
    assert.equal(await page.locator('[data-mode]').count(), 0);
  }
});

test('the daily theme: violet gradient, lilac top bar, violet main buttons; home is grey to pink again', async ({ page }) => {
  await openMode(page, 'LOCATION JOURNALIERE SIMPLE');
  const root = page.locator('[data-mode]');
  assert.match(await style(root, 'backgroundImage'), /rgb\(109, 40, 217\).*rgb\(139, 92, 246\) 42%.*rgb\(209, 213, 219\)/);
  assert.equal(await style(root, 'color'), 'rgb(17, 24, 39)');
  assert.equal(await style(page.locator('.top-bar'), 'backgroundColor'), 'rgba(243, 232, 255, 0.95)');
  assert.equal(await style(page.getByRole('button', { name: '+ Nouveau Dossier' }), 'backgroundColor'), 'rgb(91, 33, 182)');
  await goHome(page);
  assert.match(await style(page.locator('.home-app'), 'backgroundImage'), /rgb\(238, 242, 247\)/);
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
    await dialog.waitFor();
    const probe = await dialog.evaluate((element) => {
      const input = document.createElement('input');
      input.className = 'input-dark';
      element.querySelector('[role="dialog"]').append(input);
      const colour = getComputedStyle(input).backgroundColor;
      input.remove();
      return colour;
    });
    assert.equal(probe, background);
    await dialog.getByRole('button', { name: 'Fermer' }).click();
    await dialog.waitFor({ state: 'detached' });
    await goHome(page);
  }
});

test('leaving a mode empties both searches and hides both panels', async ({ page }) => {
  await openMode(page, 'VENTE LOCATION');
  await page.getByPlaceholder('Recherche nom, marque, date, montant...').fill('rakoto');
  await page.getByPlaceholder('Recherche client par nom ou prénom...').fill('jean');
  await page.getByRole('button', { name: 'Historique' }).click();
  await page.getByRole('button', { name: 'Clôturés' }).click();
  assert.equal(await page.getByRole('button', { name: 'Masquer' }).count(), 1);
  assert.equal(await page.locator('[data-testid="history-panel"]').count(), 1);
  assert.equal(await page.locator('[data-testid="closed-panel"]').count(), 1);
  await page.getByRole('button', { name: 'BICYCLETTE' }).click();

  await goHome(page);
  await openMode(page, 'LOCATION SIMPLE A PAYER UNE SEULE FOIS');
  assert.equal(await page.getByPlaceholder('Recherche nom, marque, date, montant...').inputValue(), '');
  assert.equal(await page.getByPlaceholder('Recherche client par nom ou prénom...').inputValue(), '');
  assert.equal(await page.getByRole('button', { name: 'Historique' }).count(), 1);
  assert.equal(await page.locator('[data-testid="history-panel"]').count(), 0);
  assert.equal(await page.locator('[data-testid="closed-panel"]').count(), 0);

  await goHome(page);
  await openMode(page, 'VENTE LOCATION');
  await eventually(() => page.locator('[data-testid="tab-bar"] button[aria-pressed="true"]').innerText(), 'MOTO');
});
