import { readFile } from 'node:fs/promises';
import type { Locator, Page } from '@playwright/test';
import { expect, test, TODAY } from '../fixtures';
import { pageInitialPin } from '../lib/initialPin';
import { passActionGate } from '../lib/passwordGate';
import { openMode, rowNames, tableRows } from '../lib/screen.mjs';

/**
 * The page opened as in a plain browser: no desktop bridge, every request
 * answered by its own store in the browser's local storage.
 */
test.use({ desktopBridge: false });

const STORAGE_KEY = 'vora_native_fallback_v4';
const drawn = { useInnerText: true };

type StoredDocument = {
  settings: Record<string, string>;
  rental_clients: { id: number; nom: string; prenoms: string; cin: string }[];
  rentals: { id: number; name: string; is_completed: number; paid_days: number }[];
  rental_movements: { id: number; type: string; amount: number }[];
  ids: Record<string, number>;
};

const field = (dialog: Locator, caption: string) => dialog.locator('label', { hasText: caption }).locator('input');
const storedText = (page: Page) => page.evaluate((key) => window.localStorage.getItem(key), STORAGE_KEY);

async function expectMessage(page: Page, text: string) {
  await expect(page.getByTestId('message-dialog').locator('p')).toHaveText(text);
}

/** Answers the open message or question; done when it is gone or another has taken its place. */
async function answerMessage(page: Page, button: 'OK' | 'Annuler' = 'OK') {
  const message = page.getByTestId('message-dialog');
  const text = await message.locator('p').innerText();
  await message.getByRole('button', { name: button, exact: true }).click();
  await expect(message.locator('p:not(.dialog-closing *)').filter({ hasText: text })).toHaveCount(0);
}

async function addClient(page: Page) {
  await page.getByRole('button', { name: 'Ajouter client' }).click();
  const form = page.getByTestId('dialog-clientForm');
  await form.getByLabel('Nom', { exact: true }).pressSequentially('rakoto');
  await form.getByLabel('Prénoms', { exact: true }).fill('Jean');
  await form.getByLabel('N° CIN', { exact: true }).fill('101234567890');
  await form.getByRole('button', { name: 'Enregistrer client' }).click();
  await expect(form).toHaveCount(0);
}

async function addDossier(page: Page) {
  await page.getByRole('button', { name: '8.000 Ar / j' }).click();
  await page.getByRole('button', { name: '+ Nouveau Dossier' }).click();
  const form = page.getByTestId('dialog-dossierForm');
  await form.locator('select').selectOption({ label: 'RAKOTO Jean' });
  await field(form, 'Marque et modèle').fill('Honda');
  await field(form, 'Date de début').fill('2024-05-13');
  await field(form, 'Délai de vie en jours hors dimanche').fill('10');
  await form.getByRole('button', { name: 'Lancer location' }).click();
  await expect(form).toHaveCount(0);
}

async function openPayment(page: Page): Promise<Locator> {
  await page.locator('tr[data-dossier-id]', { hasText: 'RAKOTO' }).getByRole('button', { name: 'Versement' }).click();
  const dialog = page.getByTestId('dialog-payment');
  await expect(dialog.getByRole('heading', { name: 'Versement client' })).toBeVisible();
  return dialog;
}

async function openSettings(page: Page): Promise<Locator> {
  await page.locator('header').getByRole('button', { name: 'Paramètres' }).click();
  const dialog = page.getByTestId('dialog-settings');
  await expect(dialog.getByRole('heading', { name: 'Paramètres location' })).toBeVisible();
  return dialog;
}

async function showHistory(page: Page): Promise<Locator> {
  await page.getByRole('button', { name: 'Historique', exact: true }).click();
  const panel = page.getByTestId('history-panel');
  await panel.waitFor();
  return panel;
}

const HISTORY_ROWS = [
  ['', TODAY, 'RAKOTO JEAN', 'Clôture dossier', '0 Ar', '0', '0 j', '0 Ar', `Dossier clôturé automatiquement le ${TODAY}`],
  ['', TODAY, 'RAKOTO JEAN', 'Paiement total / clôture', '80.000 Ar', '10', '0 j', '0 Ar', 'Paiement anticipé de tous les dus restants — clôture automatique'],
  ['', '2024-05-13', 'RAKOTO JEAN', 'Création dossier', '0 Ar', '0', '10 j', '80.000 Ar', 'Création du dossier location'],
];

/** The client card, the closed contract and its history, as the sale screen shows them. */
async function expectTheDayOfWork(page: Page) {
  await expect(page.getByTestId('client-card')).toHaveCount(1);
  await expect(page.getByTestId('client-card')).toContainText('RAKOTO Jean');
  await expect(page.getByTestId('client-card')).toContainText('CIN: 101234567890');
  await expect.poll(() => rowNames(page)).toEqual([]);
  await page.getByRole('button', { name: 'Clôturés' }).click();
  await expect(page.getByTestId('closed-panel').locator('li')).toHaveText(['RAKOTO JEAN Honda · 13/05/2024 → 24/05/2024 Résumé PDF'], drawn);
  const history = await showHistory(page);
  const rows = history.locator('tbody tr[data-movement-id]');
  await expect(rows).toHaveCount(HISTORY_ROWS.length);
  for (const [index, cells] of HISTORY_ROWS.entries()) await expect(rows.nth(index).locator('td')).toHaveText(cells, drawn);
}

test('a day of work in a plain browser, kept in its local storage across a backup, a reset, a restore and a reload', async ({ page }, testInfo) => {
  const warnings: string[] = [];
  page.on('console', (message) => {
    if (message.type() === 'warning') warnings.push(message.text());
  });
  expect(await page.evaluate(() => 'voraDesktop' in window || 'voraShell' in window)).toBe(false);

  await openMode(page, 'VENTE LOCATION');
  await addClient(page);
  await expect(page.getByTestId('client-card')).toContainText('RAKOTO Jean');
  await addDossier(page);
  await expect.poll(() => rowNames(page)).toEqual(['RAKOTO JEAN HONDA']);
  // Monday 13th to Wednesday 15th: three days due of ten, nothing paid.
  expect(await tableRows(page)).toMatchObject([{ dueDays: '3 j', dueAmount: '24.000 Ar', remaining: '10 j 80.000 Ar' }]);
  expect(warnings.some((text) => text.includes('mode navigateur'))).toBe(true);

  // A first payment, undone through the password gate.
  let payment = await openPayment(page);
  await field(payment, 'Montant versé').fill('8000');
  await payment.getByRole('button', { name: 'Valider versement' }).click();
  await expectMessage(page, 'Paiement enregistré.');
  await answerMessage(page);
  expect(await tableRows(page)).toMatchObject([{ dueDays: '2 j', paidToday: '8.000 Ar', remaining: '9 j 72.000 Ar' }]);

  await page.locator('tr[data-dossier-id]', { hasText: 'RAKOTO' }).getByRole('button', { name: 'Annuler', exact: true }).click();
  const gate = page.getByTestId('dialog-passwordGate');
  await field(gate, 'Mot de passe Action').fill('0000');
  await gate.getByRole('button', { name: 'Valider' }).click();
  await expectMessage(page, 'Mot de passe incorrect.');
  await answerMessage(page);
  await field(gate, 'Mot de passe Action').fill(pageInitialPin());
  await gate.getByRole('button', { name: 'Valider' }).click();
  await expectMessage(page, 'Annuler la dernière modification ou le dernier versement de ce dossier ?');
  await answerMessage(page, 'OK');
  await expectMessage(page, 'Dernier versement annulé. Le reste à payer a été recalculé automatiquement.');
  await answerMessage(page);
  expect(await tableRows(page)).toMatchObject([{ dueDays: '3 j', paidToday: '0 Ar', remaining: '10 j 80.000 Ar' }]);

  // The payment of every due closes the contract.
  payment = await openPayment(page);
  await payment.getByRole('button', { name: 'Tous les dus' }).click();
  await expect(field(payment, 'Montant de tous les dus restants')).toHaveValue('80000');
  await payment.getByRole('button', { name: 'Valider versement' }).click();
  await expectMessage(page, 'Paiement enregistré et contrat clôturé automatiquement.');
  await answerMessage(page);
  await expectTheDayOfWork(page);

  // The backup is a download of the stored document.
  await page.evaluate(() => {
    (window as unknown as { showSaveFilePicker?: unknown }).showSaveFilePicker = undefined;
  });
  let settings = await openSettings(page);
  const downloading = page.waitForEvent('download');
  await settings.getByRole('button', { name: 'Sauvegarde' }).click();
  const download = await downloading;
  expect(download.suggestedFilename()).toBe(`BACKUP_LOCATIONS_${TODAY}.json`);
  const file = testInfo.outputPath(download.suggestedFilename());
  await download.saveAs(file);
  const saved = JSON.parse(await readFile(file, 'utf8')) as StoredDocument;
  expect(saved).toEqual(JSON.parse((await storedText(page))!));
  expect(saved.rental_clients).toMatchObject([{ id: 1, nom: 'RAKOTO', prenoms: 'Jean', cin: '101234567890' }]);
  expect(saved.rentals).toMatchObject([{ id: 1, name: 'RAKOTO Jean', is_completed: 1, paid_days: 10 }]);
  expect(saved.rental_movements.map((movement) => movement.type)).toEqual(['creation', 'paiement_capitaux', 'cloture']);
  expect(saved.ids).toEqual({ rental_clients: 1, rentals: 1, rental_movements: 4 });
  expect(saved.settings.rental_edit_password).toMatch(/^pbkdf2_sha256\$/);
  expect(JSON.stringify(saved.settings)).not.toContain(`"${pageInitialPin()}"`);

  // A reset empties the store; the restore of the file brings the day back.
  await settings.getByRole('button', { name: 'Réinitialiser toutes les données' }).click();
  await passActionGate(page, pageInitialPin());
  await answerMessage(page, 'OK');
  await answerMessage(page, 'OK');
  await expectMessage(page, 'Toutes les données ont été réinitialisées.');
  await answerMessage(page);
  await expect(page.getByTestId('client-card')).toHaveCount(0);
  expect(JSON.parse((await storedText(page))!)).toMatchObject({ rental_clients: [], rentals: [], rental_movements: [], ids: {} });

  settings = await openSettings(page);
  const choosing = page.waitForEvent('filechooser');
  await settings.getByRole('button', { name: 'Restauration' }).click();
  await (await choosing).setFiles(file);
  await passActionGate(page, pageInitialPin());
  await expectMessage(page, 'Cette restauration remplacera les données location. Continuer ?');
  await answerMessage(page, 'OK');
  await expectMessage(page, 'Restauration réussie.');
  await answerMessage(page);
  expect(JSON.parse((await storedText(page))!)).toEqual(saved);

  await page.reload();
  await page.locator('.home-app').waitFor();
  await openMode(page, 'VENTE LOCATION');
  await expectTheDayOfWork(page);
  expect(JSON.parse((await storedText(page))!)).toEqual(saved);
});
