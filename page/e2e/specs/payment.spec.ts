import type { Locator, Page } from '@playwright/test';
import { expect, test, TODAY } from '../fixtures';
import type { CoreProcess } from '../lib/coreProcess.mjs';
import { createDailyDossier, createDossier, pay } from '../lib/fixtures.mjs';
import { openMode, rowNames, tableRows } from '../lib/screen.mjs';

/** Seeds through the core, then lets the page read the new lists. */
async function seeded<T>(page: Page, seed: () => Promise<T>): Promise<T> {
  const result = await seed();
  await page.reload();
  await page.locator('.home-app').waitFor();
  return result;
}

/** The sale mode at the 8000 rate of the seeded dossiers. */
async function openSaleAt8000(page: Page) {
  await openMode(page, 'VENTE LOCATION');
  await page.getByRole('button', { name: '8.000 Ar / j' }).click();
}

/** The payment dialog of the row that shows `name`. */
async function openPayment(page: Page, name: string): Promise<Locator> {
  await page.locator('tr[data-dossier-id]', { hasText: name }).getByRole('button', { name: 'Versement' }).click();
  const dialog = page.getByTestId('dialog-payment');
  await expect(dialog.getByRole('heading', { name: 'Versement client' })).toBeVisible();
  return dialog;
}

const field = (dialog: Locator, caption: string) => dialog.locator('label', { hasText: caption }).locator('input');
const tiles = (dialog: Locator) => dialog.getByTestId('payment-tile');

async function expectMessage(page: Page, text: string) {
  const message = page.getByTestId('message-dialog');
  await expect(message.locator('p')).toHaveText(text);
  return message;
}

async function closeMessage(page: Page) {
  const message = page.getByTestId('message-dialog');
  await message.getByRole('button', { name: 'OK' }).click();
  await expect(message).toHaveCount(0);
}

async function movementsOf(core: CoreProcess, id: number) {
  const answer = await core.call('GET', '/api/rental-movements');
  return (answer.body as { rental_id: number; type: string; amount: number; movement_date: string; note: string }[])
    .filter((movement) => movement.rental_id === id)
    .reverse();
}

/** 30 days at 8000 from Monday 6 May; 40000 paid: on the 15th, 72000 due, 32000 unpaid, 200000 remaining. */
function seedRabe(core: CoreProcess) {
  return async () => {
    const id = await createDossier(core, { name: 'Rabe', brand: 'Honda', start_date: '2024-05-06', end_date: '2024-06-05', contract_days: 30 });
    await pay(core, id, 40000, '2024-05-06');
    return id;
  };
}

test('a payment beyond the dues, then the settling payment that closes the contract', async ({ page, core }) => {
  const id = await seeded(page, seedRabe(core));
  await openSaleAt8000(page);
  await expect.poll(() => rowNames(page)).toEqual(['RABE HONDA']);

  let dialog = await openPayment(page, 'RABE');
  await expect(dialog.getByText('Rabe', { exact: true })).toBeVisible();
  await expect(dialog.getByRole('button', { name: 'Paiement simple' })).toHaveAttribute('aria-pressed', 'true');
  await expect(dialog.getByRole('button', { name: 'Tous les dus' })).toHaveAttribute('aria-pressed', 'false');
  await expect(field(dialog, 'Date de versement')).toHaveValue(TODAY);
  await expect(tiles(dialog)).toHaveText(['Reste client jour: 25 j', 'Reste client montant: 200.000 Ar']);
  await expect(dialog.getByText('Le paiement total clôture automatiquement le contrat quand le reste arrive à 0.')).toBeVisible();

  await field(dialog, 'Montant versé').fill('36000');
  await dialog.getByRole('button', { name: 'Valider versement' }).click();
  await expectMessage(page, 'Paiement enregistré. Surplus / acompte : +4000 Ar.');
  // The lists are read again before the message shows.
  await expect(dialog).toHaveCount(0);
  expect(await tableRows(page)).toMatchObject([{ name: 'RABE HONDA', paidToday: '36.000 Ar', remaining: '21 j 164.000 Ar' }]);
  await closeMessage(page);

  dialog = await openPayment(page, 'RABE');
  await expect(field(dialog, 'Montant versé')).toHaveValue('');
  await expect(tiles(dialog)).toHaveText(['Reste client jour: 21 j', 'Reste client montant: 164.000 Ar']);
  await field(dialog, 'Montant versé').fill('164000');
  await dialog.getByRole('button', { name: 'Valider versement' }).click();
  await expectMessage(page, 'Paiement enregistré. Surplus / acompte : +168000 Ar.');
  expect(await rowNames(page)).toEqual([]);
  await expect(page.locator('[data-testid="dossier-table"] tbody tr').first()).toHaveText('Aucun dossier dans cette catégorie.');

  expect((await movementsOf(core, id)).map(({ type, amount, note }) => ({ type, amount, note }))).toEqual([
    { type: 'creation', amount: 0, note: 'Création du dossier location' },
    { type: 'versement', amount: 40000, note: '' },
    { type: 'versement', amount: 36000, note: '' },
    { type: 'paiement_capitaux', amount: 164000, note: 'Payement des capitaux (dossier cloturé)' },
  ]);
});

test('"Tous les dus" pays the whole remaining amount with its note and closes the contract', async ({ page, core }) => {
  const id = await seeded(page, seedRabe(core));
  await openSaleAt8000(page);
  const dialog = await openPayment(page, 'RABE');
  await field(dialog, 'Note').fill('espèces');

  await dialog.getByRole('button', { name: 'Tous les dus' }).click();
  await expect(dialog.getByRole('button', { name: 'Tous les dus' })).toHaveAttribute('aria-pressed', 'true');
  const allDues = field(dialog, 'Montant de tous les dus restants');
  await expect(allDues).toHaveValue('200000');
  await expect(field(dialog, 'Note')).toHaveValue('Paiement anticipé de tous les dus restants');
  // Typing in either field changes nothing.
  await allDues.pressSequentially('5');
  await expect(allDues).toHaveValue('200000');
  await field(dialog, 'Note').pressSequentially('x');
  await expect(field(dialog, 'Note')).toHaveValue('Paiement anticipé de tous les dus restants');

  // Back to a simple payment: the amount is emptied, the all-dues note stays.
  await dialog.getByRole('button', { name: 'Paiement simple' }).click();
  await expect(field(dialog, 'Montant versé')).toHaveValue('');
  await expect(field(dialog, 'Note')).toHaveValue('Paiement anticipé de tous les dus restants');

  await dialog.getByRole('button', { name: 'Tous les dus' }).click();
  await dialog.getByRole('button', { name: 'Valider versement' }).click();
  await expectMessage(page, 'Paiement enregistré. Surplus / acompte : +168000 Ar.');
  expect(await rowNames(page)).toEqual([]);
  const last = (await movementsOf(core, id)).at(-1);
  expect(last).toMatchObject({ type: 'paiement_capitaux', amount: 200000, movement_date: TODAY, note: 'Paiement anticipé de tous les dus restants — clôture automatique' });
});

test('a daily dossier only takes simple payments and stays open', async ({ page, core }) => {
  const id = await seeded(page, () => createDailyDossier(core, { name: 'Koto', start_date: '2024-05-01' }));
  await openMode(page, 'LOCATION JOURNALIERE SIMPLE');
  const dialog = await openPayment(page, 'KOTO');
  await expect(tiles(dialog)).toHaveText(['Reste client jour: —', 'Reste client montant: Long terme']);
  await expect(dialog.getByRole('button', { name: 'Paiement simple' })).toHaveCount(0);
  await expect(dialog.getByRole('button', { name: 'Tous les dus' })).toHaveCount(0);

  await field(dialog, 'Montant versé').fill('5000');
  await field(dialog, 'Note').fill('semaine 1');
  await dialog.getByRole('button', { name: 'Valider versement' }).click();
  await expectMessage(page, 'Paiement enregistré. Reste à payer : 99000 Ar.');
  expect(await tableRows(page)).toMatchObject([{ name: 'KOTO MARQUE', paidToday: '5.000 Ar' }]);
  expect((await movementsOf(core, id)).at(-1)).toMatchObject({ type: 'versement', amount: 5000, note: 'semaine 1' });
});

test('a refused payment is told and leaves the dialog open with its values; closing and reopening starts afresh', async ({ page, core }) => {
  const id = await seeded(page, () => createDossier(core, { name: 'Soa', start_date: '2024-05-15' }));
  await openSaleAt8000(page);
  const dialog = await openPayment(page, 'SOA');
  await field(dialog, 'Date de versement').fill('2024-05-14');
  await field(dialog, 'Montant versé').fill('8000');
  await field(dialog, 'Note').fill('espèces');
  expect((await core.call('DELETE', `/api/rentals/${id}`)).status).toBe(200);

  await dialog.getByRole('button', { name: 'Valider versement' }).click();
  await expectMessage(page, 'Erreur lors du versement.');
  await closeMessage(page);
  await expect(field(dialog, 'Date de versement')).toHaveValue('2024-05-14');
  await expect(field(dialog, 'Montant versé')).toHaveValue('8000');
  await expect(field(dialog, 'Note')).toHaveValue('espèces');

  await dialog.getByRole('button', { name: 'Fermer' }).click();
  await expect(dialog).toHaveCount(0);
  await openPayment(page, 'SOA');
  await expect(field(dialog, 'Date de versement')).toHaveValue(TODAY);
  await expect(field(dialog, 'Montant versé')).toHaveValue('');
  await expect(field(dialog, 'Note')).toHaveValue('');
  await dialog.getByRole('button', { name: 'Annuler' }).click();
  await expect(dialog).toHaveCount(0);
});

test('a payment keeps the date it is given: only one dated today counts as paid today', async ({ page, core }) => {
  const id = await seeded(page, () => createDossier(core, { name: 'Lova', start_date: '2024-05-06' }));
  await openSaleAt8000(page);

  let dialog = await openPayment(page, 'LOVA');
  await field(dialog, 'Date de versement').fill('2024-05-10');
  await field(dialog, 'Montant versé').fill('8000');
  // A second press while the first is on its way records nothing more.
  await dialog.getByRole('button', { name: 'Valider versement' }).dblclick();
  await expectMessage(page, 'Paiement enregistré. Reste à payer : 64000 Ar.');
  expect(await tableRows(page)).toMatchObject([{ name: 'LOVA MARQUE', paidToday: '0 Ar' }]);
  await closeMessage(page);

  dialog = await openPayment(page, 'LOVA');
  await field(dialog, 'Montant versé').fill('2000');
  await dialog.getByRole('button', { name: 'Valider versement' }).click();
  await expectMessage(page, 'Paiement enregistré. Reste à payer : 62000 Ar.');
  expect(await tableRows(page)).toMatchObject([{ name: 'LOVA MARQUE', paidToday: '2.000 Ar' }]);

  const payments = (await movementsOf(core, id)).filter((movement) => movement.type === 'versement');
  expect(payments.map(({ amount, movement_date }) => ({ amount, movement_date }))).toEqual([
    { amount: 8000, movement_date: '2024-05-10' },
    { amount: 2000, movement_date: TODAY },
  ]);
});
