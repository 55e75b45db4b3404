import type { Locator, Page } from '@playwright/test';
import { expect, test } from '../fixtures';
import type { CoreProcess } from '../lib/coreProcess.mjs';
import { createClient, createDossier } from '../lib/fixtures.mjs';
import { initialPin } from '../lib/initialPin';
import { openMode } from '../lib/screen.mjs';

const drawn = { useInnerText: true };

async function stored(core: CoreProcess, key: string): Promise<string | null> {
  return ((await core.call('GET', `/api/settings/${key}`)).body as { value: string | null }).value;
}

/** Opens the settings dialog from the home screen's button or the top bar's gear. */
async function openSettings(page: Page): Promise<Locator> {
  const home = page.locator('.home-app');
  if (await home.count()) await home.getByRole('button', { name: 'Paramètres' }).click();
  else await page.locator('header').getByRole('button', { name: 'Paramètres' }).click();
  const dialog = page.getByTestId('dialog-settings');
  await expect(dialog.getByRole('heading', { name: 'Paramètres location' })).toBeVisible();
  return dialog;
}

async function expectClosed(dialog: Locator) {
  await expect(dialog).toHaveCount(0);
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

const field = (dialog: Locator, caption: string) => dialog.getByLabel(caption, { exact: true });
const newTabName = (dialog: Locator) => dialog.getByPlaceholder('Ex : TUCTUC, VOITURE...');
const newTabBase = (dialog: Locator) => dialog.getByLabel('Base du nouvel onglet');
const tabRows = (dialog: Locator) => dialog.getByTestId('custom-tab-row');
const tabRow = (dialog: Locator, label: string) => tabRows(dialog).filter({ has: dialog.page().locator('strong', { hasText: new RegExp(`^${label}$`) }) });
const tabBar = (page: Page) => page.locator('[data-testid="tab-bar"] button');
const rateButtons = (page: Page) => page.locator('[data-testid="rate-buttons"] button');

async function addTab(dialog: Locator, name: string, base: 'Base moto' | 'Base bicyclette') {
  await newTabName(dialog).fill(name);
  await newTabBase(dialog).selectOption({ label: base });
  await dialog.getByRole('button', { name: 'Ajouter', exact: true }).click();
}

const AGENCY: [string, string, string][] = [
  ['Nom', 'agency_nom', 'RAKOTOARISOA'],
  ['Prénoms', 'agency_prenoms', 'Hery Lalaina'],
  ['Raison sociale', 'agency_raison_sociale', 'VORA Location SARL'],
  ['Numéro téléphone', 'agency_telephone', '034 12 345 67'],
  ['Adresse complète', 'agency_adresse', 'Lot II J 45, Antananarivo'],
  ['Email', 'agency_email', 'contact@vora.mg'],
  ['NIF', 'agency_nif', '4001234567'],
  ['STAT', 'agency_stat', '49295 11 2020 0 00123'],
];

test('the settings are saved, read back at the next opening, and shape the rate buttons', async ({ page, core }) => {
  let dialog = await openSettings(page);
  await expect(dialog.getByText('Agence, tranches, sauvegarde, restauration et réinitialisation.')).toBeVisible();
  await expect(field(dialog, 'Tranches MOTO')).toHaveValue('7000, 8000, 10000, 12000, 13000, 32000');
  await expect(field(dialog, 'Tranches BICYCLETTE')).toHaveValue('4000');
  await expect(field(dialog, 'Mot de passe modification / suppression')).toHaveValue('');
  for (const [caption] of AGENCY) await expect(field(dialog, caption)).toHaveValue('');
  await expect(newTabBase(dialog)).toHaveValue('moto');

  for (const [caption, , value] of AGENCY) await field(dialog, caption).fill(value);
  await field(dialog, 'Tranches MOTO').fill('9000, 8000,9000');
  await field(dialog, 'Tranches BICYCLETTE').fill('3500,3000');
  await dialog.getByRole('button', { name: 'Enregistrer paramètres' }).click();
  await expectMessage(page, 'Paramètres enregistrés.');
  await expectClosed(dialog);
  await answerMessage(page);

  expect(await stored(core, 'rental_moto_rates')).toBe('8000,9000');
  expect(await stored(core, 'rental_bike_rates')).toBe('3000,3500');
  expect(await stored(core, 'rental_custom_tabs')).toBe('[]');
  for (const [, key, value] of AGENCY) expect(await stored(core, key)).toBe(value);

  // The saved lists are in use at once, without the rates a load adds.
  await openMode(page, 'VENTE LOCATION');
  await expect(rateButtons(page)).toHaveText(['8.000 Ar / j', '9.000 Ar / j', 'TOUS LES VERSEMENTS'], drawn);
  await page.getByRole('button', { name: 'BICYCLETTE', exact: true }).click();
  await expect(rateButtons(page)).toHaveText(['3.000 Ar / j', '3.500 Ar / j', 'TOUS LES VERSEMENTS'], drawn);

  dialog = await openSettings(page);
  await expect(field(dialog, 'Tranches MOTO')).toHaveValue('8000, 9000');
  await expect(field(dialog, 'Tranches BICYCLETTE')).toHaveValue('3000, 3500');
  for (const [caption, , value] of AGENCY) await expect(field(dialog, caption)).toHaveValue(value);
  await dialog.getByRole('button', { name: 'Annuler', exact: true }).click();
  await expectClosed(dialog);

  // A new start loads the stored lists, with the rates always offered.
  await page.reload();
  await openMode(page, 'VENTE LOCATION');
  await expect(rateButtons(page)).toHaveText(['7.000 Ar / j', '8.000 Ar / j', '9.000 Ar / j', '32.000 Ar / j', 'TOUS LES VERSEMENTS'], drawn);
});

test('Enter in any field saves the dialog; a list without a valid rate is refused and stays as typed', async ({ page, core }) => {
  await openMode(page, 'VENTE LOCATION');
  let dialog = await openSettings(page);
  await field(dialog, 'Tranches MOTO').fill('0, -3');
  await field(dialog, 'Nom').fill('RABE');
  await field(dialog, 'Nom').press('Enter');
  await expectMessage(page, 'Chaque liste doit contenir au moins un tarif valide.');
  await answerMessage(page);
  await expect(field(dialog, 'Tranches MOTO')).toHaveValue('0, -3');
  await expect(field(dialog, 'Nom')).toHaveValue('RABE');
  expect(await stored(core, 'rental_moto_rates')).toBe('7000,8000,10000,12000,13000,32000');
  expect(await stored(core, 'agency_nom')).toBeNull();

  // Enter in the new tab's name saves the whole dialog; it does not add the tab.
  await field(dialog, 'Tranches MOTO').fill('7000, 11000');
  await newTabName(dialog).fill('TUCTUC');
  await newTabName(dialog).press('Enter');
  await expectMessage(page, 'Paramètres enregistrés.');
  await expectClosed(dialog);
  await answerMessage(page);
  expect(await stored(core, 'rental_moto_rates')).toBe('7000,11000');
  expect(await stored(core, 'rental_custom_tabs')).toBe('[]');
  expect(await stored(core, 'agency_nom')).toBe('RABE');
  await expect(tabBar(page)).toHaveText(['MOTO', 'BICYCLETTE'], drawn);

  // Enter in the password field saves the settings too, not the password.
  const passwordRecord = await stored(core, 'rental_edit_password');
  dialog = await openSettings(page);
  await expect(newTabName(dialog)).toHaveValue('TUCTUC');
  await field(dialog, 'Tranches BICYCLETTE').fill('4500');
  await field(dialog, 'Mot de passe modification / suppression').fill('1357');
  await field(dialog, 'Mot de passe modification / suppression').press('Enter');
  await expectMessage(page, 'Paramètres enregistrés.');
  await answerMessage(page);
  expect(await stored(core, 'rental_bike_rates')).toBe('4500');
  expect(await stored(core, 'rental_edit_password')).toBe(passwordRecord);
});

test('custom tabs: added and removed in the tab bar at once, stored only when saved', async ({ page, core }) => {
  await createClient(core, { nom: 'RABE', prenoms: 'Jean', rental_type: 'tuk_tuk' });
  await page.reload();
  await openMode(page, 'VENTE LOCATION');
  let dialog = await openSettings(page);
  await expect(tabRows(dialog)).toHaveCount(0);

  await addTab(dialog, '  Vélo électrique ', 'Base bicyclette');
  await expect(newTabName(dialog)).toHaveValue('');
  await expect(tabRow(dialog, 'VÉLO ÉLECTRIQUE').getByLabel('Tranches')).toHaveValue('4000');
  await expect(tabBar(page)).toHaveText(['MOTO', 'BICYCLETTE', 'VÉLO ÉLECTRIQUE'], drawn);

  for (const [name, base] of [['vélo ÉLECTRIQUE', 'Base moto'], ['Bicyclette', 'Base moto'], ['   ', 'Base moto']] as const) {
    await addTab(dialog, name, base);
    await expectMessage(page, name.trim() ? 'Cet onglet existe déjà.' : 'Veuillez saisir le nom du nouvel onglet.');
    await answerMessage(page);
  }
  await expect(tabRows(dialog)).toHaveCount(1);

  // Annuler keeps the new tab in the page but stores nothing; the new tab's inputs keep their values.
  await newTabName(dialog).fill('Scooter');
  await newTabBase(dialog).selectOption({ label: 'Base bicyclette' });
  await dialog.getByRole('button', { name: 'Annuler', exact: true }).click();
  await expectClosed(dialog);
  await expect(tabBar(page)).toHaveText(['MOTO', 'BICYCLETTE', 'VÉLO ÉLECTRIQUE'], drawn);
  expect(await stored(core, 'rental_custom_tabs')).toBe('[]');

  dialog = await openSettings(page);
  await expect(newTabName(dialog)).toHaveValue('Scooter');
  await expect(newTabBase(dialog)).toHaveValue('bicyclette');
  await expect(tabRows(dialog).locator('strong')).toHaveText(['VÉLO ÉLECTRIQUE']);

  await addTab(dialog, 'Tuk Tuk', 'Base moto');
  await expect(tabRows(dialog).locator('strong')).toHaveText(['VÉLO ÉLECTRIQUE', 'TUK TUK']);
  await expect(tabRow(dialog, 'TUK TUK').getByLabel('Tranches')).toHaveValue('7000, 8000, 10000, 12000, 13000, 32000');
  await tabRow(dialog, 'TUK TUK').getByLabel('Tranches').fill('15000, 12000');
  await dialog.getByRole('button', { name: 'Enregistrer paramètres' }).click();
  await expectMessage(page, 'Paramètres enregistrés.');
  await answerMessage(page);
  expect(JSON.parse((await stored(core, 'rental_custom_tabs'))!)).toEqual([
    { id: 'tuk_tuk', label: 'TUK TUK', baseType: 'moto', rates: [12000, 15000] },
    { id: 'velo_electrique', label: 'VÉLO ÉLECTRIQUE', baseType: 'bicyclette', rates: [4000] },
  ]);
  await expect(tabBar(page)).toHaveText(['MOTO', 'TUK TUK', 'BICYCLETTE', 'VÉLO ÉLECTRIQUE'], drawn);
  await page.getByRole('button', { name: 'TUK TUK', exact: true }).click();
  await expect(rateButtons(page)).toHaveText(['12.000 Ar / j', '15.000 Ar / j', 'TOUS LES VERSEMENTS'], drawn);

  // A tab in use asks first; the current tab removed gives way to MOTO.
  dialog = await openSettings(page);
  await expect(tabRows(dialog).locator('strong')).toHaveText(['TUK TUK', 'VÉLO ÉLECTRIQUE']);
  await expect(tabRow(dialog, 'TUK TUK').getByLabel('Tranches')).toHaveValue('12000, 15000');
  await tabRow(dialog, 'TUK TUK').getByRole('button', { name: 'Retirer' }).click();
  await expectMessage(page, 'Cet onglet contient des clients ou dossiers. Le supprimer masquera ces données dans les onglets. Continuer ?');
  await answerMessage(page, 'Annuler');
  await expect(tabRows(dialog)).toHaveCount(2);
  await tabRow(dialog, 'TUK TUK').getByRole('button', { name: 'Retirer' }).click();
  await answerMessage(page, 'OK');
  await expect(tabRows(dialog).locator('strong')).toHaveText(['VÉLO ÉLECTRIQUE']);
  await expect(tabBar(page)).toHaveText(['MOTO', 'BICYCLETTE', 'VÉLO ÉLECTRIQUE'], drawn);
  await expect(page.locator('[data-testid="tab-bar"] button[aria-pressed="true"]')).toHaveText('MOTO', drawn);
  await dialog.getByRole('button', { name: 'Fermer' }).click();
  await expectClosed(dialog);
  expect(JSON.parse((await stored(core, 'rental_custom_tabs'))!)).toHaveLength(2);
});

test('the agency fields hold their unsaved text until the next opening reads the stored one', async ({ page, core }) => {
  let dialog = await openSettings(page);
  await field(dialog, 'Raison sociale').fill('VORA SARL');
  await dialog.getByRole('button', { name: 'Enregistrer paramètres' }).click();
  await answerMessage(page);

  dialog = await openSettings(page);
  await field(dialog, 'Raison sociale').fill('NOUVEAU NOM');
  // A click outside closes without storing.
  await dialog.click({ position: { x: 5, y: 5 } });
  await expectClosed(dialog);
  expect(await stored(core, 'agency_raison_sociale')).toBe('VORA SARL');
  dialog = await openSettings(page);
  await expect(field(dialog, 'Raison sociale')).toHaveValue('VORA SARL');
});

test('the action password changes only with the current one, is saved without surrounding blanks and the gate admits it alone', async ({ page, core }) => {
  await createDossier(core, { name: 'RAKOTO Jean', brand: 'Honda', start_date: '2024-05-01' });
  await page.reload();
  await openMode(page, 'VENTE LOCATION');
  await page.getByRole('button', { name: '8.000 Ar / j' }).click();
  const initialRecord = await stored(core, 'rental_edit_password');

  const dialog = await openSettings(page);
  const password = field(dialog, 'Mot de passe modification / suppression');
  await expect(password).toHaveAttribute('type', 'password');
  for (const blank of ['', '   ']) {
    await password.fill(blank);
    await dialog.getByRole('button', { name: 'Enregistrer mot de passe' }).click();
    await expectMessage(page, 'Veuillez saisir un mot de passe valide.');
    await answerMessage(page);
  }
  expect(await stored(core, 'rental_edit_password')).toBe(initialRecord);

  // Without the current password, or with a wrong one (or the right one with a blank added), nothing changes.
  const current = field(dialog, 'Mot de passe actuel');
  await expect(current).toHaveAttribute('type', 'password');
  await password.fill('  4321  ');
  for (const typed of ['', `${initialPin()}9`, ` ${initialPin()}`]) {
    await current.fill(typed);
    await dialog.getByRole('button', { name: 'Enregistrer mot de passe' }).click();
    await expectMessage(page, 'Mot de passe actuel incorrect : le mot de passe n’a pas été changé.');
    await answerMessage(page);
    expect(await stored(core, 'rental_edit_password')).toBe(initialRecord);
  }

  await current.fill(initialPin());
  await dialog.getByRole('button', { name: 'Enregistrer mot de passe' }).click();
  await expectMessage(page, 'Mot de passe des boutons Action enregistré.');
  await answerMessage(page);
  await expect(dialog).toBeVisible();
  expect(await stored(core, 'rental_edit_password')).not.toBe(initialRecord);
  await dialog.getByRole('button', { name: 'Fermer' }).click();
  await expectClosed(dialog);

  const gate = page.getByTestId('dialog-passwordGate');
  for (const typed of ['  4321  ', initialPin()]) {
    await page.locator('tr[data-dossier-id]', { hasText: 'RAKOTO' }).getByRole('button', { name: 'Modifier', exact: true }).click();
    await gate.getByLabel('Mot de passe Action').fill(typed);
    await gate.getByRole('button', { name: 'Valider' }).click();
    await expectMessage(page, 'Mot de passe incorrect.');
    await answerMessage(page);
    await gate.getByRole('button', { name: 'Annuler', exact: true }).click();
    await expect(gate).toHaveCount(0);
  }
  await page.locator('tr[data-dossier-id]', { hasText: 'RAKOTO' }).getByRole('button', { name: 'Modifier', exact: true }).click();
  await gate.getByLabel('Mot de passe Action').fill('4321');
  await gate.getByRole('button', { name: 'Valider' }).click();
  await expect(page.getByTestId('dialog-dossierForm').locator('h2')).toHaveText('Modifier dossier — MOTO');

  await page.getByTestId('dialog-dossierForm').getByRole('button', { name: 'Annuler', exact: true }).click();
  const reopened = await openSettings(page);
  await expect(field(reopened, 'Mot de passe modification / suppression')).toHaveValue('');
  await expect(field(reopened, 'Mot de passe actuel')).toHaveValue('');
});
