import type { Page } from '@playwright/test';
import type { CoreProcess } from '../lib/coreProcess.mjs';
import { expect, test } from '../fixtures';
import { createDailyDossier, createDossier, createOneTimeDossier, pay, writeSetting } from '../lib/fixtures.mjs';
import { passActionGate, refuseActionGate } from '../lib/passwordGate';
import { goHome, openMode } from '../lib/screen.mjs';

const SALE = 'VENTE LOCATION';
const DAILY = 'LOCATION JOURNALIERE SIMPLE';
const ONE_TIME = 'LOCATION SIMPLE A PAYER UNE SEULE FOIS';

interface StoredMovement {
  id: number;
  rental_id: number;
  movement_date: string;
  type: string;
}

async function storedMovements(core: CoreProcess): Promise<StoredMovement[]> {
  return (await core.call('GET', '/api/rental-movements')).body as StoredMovement[];
}

/** The id of the one stored movement of that dossier, type and date. */
function movementId(movements: StoredMovement[], rentalId: number, type: string, date: string): number {
  const found = movements.filter((m) => m.rental_id === rentalId && m.type === type && m.movement_date === date);
  if (found.length !== 1) throw new Error(`mouvement ${rentalId} ${type} ${date} : ${found.length} trouvé(s)`);
  return found[0].id;
}

/**
 * Three sale dossiers (moto, bicycle, a custom tab) with payments on several days, one daily and one
 * one-time dossier. The core's clock stamps every row with 2024-05-15, whatever its movement date.
 */
async function seedHistory(core: CoreProcess) {
  await writeSetting(core, 'rental_custom_tabs', JSON.stringify([{ id: 'tuk_tuk', label: 'Tuk Tuk', baseType: 'moto', rates: [12000] }]));
  const rakoto = await createDossier(core, { name: 'Rakoto', start_date: '2024-05-01', daily_rate: 8000, contract_days: 30 });
  const elodie = await createDossier(core, { name: 'élodie', type: 'bicyclette', start_date: '2024-05-02', daily_rate: 4000, contract_days: 20 });
  const zafy = await createDossier(core, { name: 'Zafy', type: 'tuk_tuk', start_date: '2024-05-03', daily_rate: 12000, contract_days: 10 });
  await pay(core, rakoto, 8000, '2024-05-10');
  await pay(core, elodie, 4000, '2024-05-10');
  await pay(core, rakoto, 16000, '2024-05-12');
  await pay(core, zafy, 24000, '2024-05-11');
  const bema = await createDailyDossier(core, { name: 'Bema', start_date: '2024-05-05', daily_rate: 5000 });
  const koto = await createOneTimeDossier(core, { name: 'Koto', start_date: '2024-05-06', daily_rate: 30000, contract_days: 3 });

  const all = await storedMovements(core);
  return {
    rakotoCreated: movementId(all, rakoto, 'creation', '2024-05-01'),
    elodieCreated: movementId(all, elodie, 'creation', '2024-05-02'),
    zafyCreated: movementId(all, zafy, 'creation', '2024-05-03'),
    rakotoPaid10: movementId(all, rakoto, 'versement', '2024-05-10'),
    elodiePaid10: movementId(all, elodie, 'versement', '2024-05-10'),
    rakotoPaid12: movementId(all, rakoto, 'versement', '2024-05-12'),
    zafyPaid11: movementId(all, zafy, 'versement', '2024-05-11'),
    bemaCreated: movementId(all, bema, 'creation', '2024-05-05'),
    kotoCreated: movementId(all, koto, 'creation', '2024-05-06'),
  };
}

async function openWithHistory(page: Page, core: CoreProcess) {
  const ids = await seedHistory(core);
  await page.reload();
  await page.locator('.home-app').waitFor();
  await openMode(page, SALE);
  await showHistory(page);
  return ids;
}

async function showHistory(page: Page) {
  await page.getByRole('button', { name: 'Historique', exact: true }).click();
  await panelOf(page).waitFor();
}

const panelOf = (page: Page) => page.getByTestId('history-panel');
const rowsOf = (page: Page) => panelOf(page).locator('tbody tr[data-movement-id]');
const shownIds = (page: Page) => rowsOf(page).evaluateAll((rows) => rows.map((row) => Number((row as HTMLElement).dataset.movementId)));
const textFilter = (page: Page) => panelOf(page).getByPlaceholder('Nom, somme, dossier...');
const dateFilter = (page: Page) => panelOf(page).getByLabel('Date des mouvements');
const sortBox = (page: Page) => panelOf(page).getByRole('combobox');
const headerBox = (page: Page) => panelOf(page).getByRole('checkbox', { name: 'Tout cocher' });
const rowBox = (page: Page, id: number) => panelOf(page).locator(`tr[data-movement-id="${id}"] input[type="checkbox"]`);
const deleteButton = (page: Page) => panelOf(page).getByRole('button', { name: /^Supprimer les historiques cochés/ });
const tickedIds = (page: Page) =>
  rowsOf(page).evaluateAll((rows) =>
    rows.filter((row) => (row.querySelector('input[type="checkbox"]') as HTMLInputElement).checked).map((row) => Number((row as HTMLElement).dataset.movementId)),
  );

async function answerConfirmation(page: Page, text: string, answer: 'OK' | 'Annuler') {
  const dialog = page.getByTestId('message-dialog');
  await expect(dialog.locator('p')).toHaveText(text);
  await dialog.getByRole('button', { name: answer, exact: true }).click();
  await dialog.waitFor({ state: 'detached' });
}

test('the sale history shows the moto, bicycle and custom-tab movements together, newest first', async ({ page, core }) => {
  const m = await openWithHistory(page, core);
  const panel = panelOf(page);

  await expect(panel.locator('h2')).toHaveText('Historique synthétique des mouvements', { useInnerText: true });
  await expect(deleteButton(page)).toHaveText('Supprimer les historiques cochés (0)');
  await expect(deleteButton(page)).toBeDisabled();
  await expect(sortBox(page).locator('option')).toHaveText(['Tri : Date', 'Tri : Client', 'Tri : Jours restants', 'Tri : Montant restant']);
  await expect(sortBox(page)).toHaveValue('date_desc');
  await expect(panel.locator('thead th')).toHaveText(['', 'Date', 'Client', 'Type', 'Montant', 'Jours', 'Jours restants', 'Montant restant', 'Note'], { useInnerText: true });

  // Newest movement date first; the two payments of the 10th by the later one first.
  await expect.poll(() => shownIds(page)).toEqual([m.rakotoPaid12, m.zafyPaid11, m.elodiePaid10, m.rakotoPaid10, m.zafyCreated, m.elodieCreated, m.rakotoCreated]);
  const cells = (id: number) => panel.locator(`tr[data-movement-id="${id}"] td`);
  await expect(cells(m.rakotoPaid12)).toHaveText(['', '2024-05-12', 'RAKOTO', 'Versement', '16.000 Ar', '2', '27 j', '216.000 Ar', '—'], { useInnerText: true });
  await expect(cells(m.elodieCreated)).toHaveText(['', '2024-05-02', 'ÉLODIE', 'Création dossier', '0 Ar', '0', '20 j', '80.000 Ar', 'Création du dossier location'], { useInnerText: true });
  await expect(cells(m.zafyPaid11)).toHaveText(['', '2024-05-11', 'ZAFY', 'Versement', '24.000 Ar', '2', '8 j', '96.000 Ar', '—'], { useInnerText: true });

  // The other modes show only their own movements.
  await goHome(page);
  await openMode(page, DAILY);
  await showHistory(page);
  await expect.poll(() => shownIds(page)).toEqual([m.bemaCreated]);
  await goHome(page);
  await openMode(page, ONE_TIME);
  await showHistory(page);
  await expect.poll(() => shownIds(page)).toEqual([m.kotoCreated]);
});

test('the date filter matches the movement date or the day it was recorded; the text filter searches digits as stored', async ({ page, core }) => {
  const m = await openWithHistory(page, core);

  await dateFilter(page).fill('2024-05-10');
  await expect.poll(() => shownIds(page)).toEqual([m.elodiePaid10, m.rakotoPaid10]);
  // Every row was recorded on the 15th, whatever its movement date.
  await dateFilter(page).fill('2024-05-15');
  await expect(rowsOf(page)).toHaveCount(7);
  await dateFilter(page).fill('2024-05-14');
  await expect(rowsOf(page)).toHaveCount(0);
  await dateFilter(page).fill('');

  const cases: [string, number[]][] = [
    ['8000', [m.rakotoPaid10]],
    ['8.000', []],
    ['RAKO', [m.rakotoPaid12, m.rakotoPaid10, m.rakotoCreated]],
    ['tuk_tuk', [m.zafyPaid11, m.zafyCreated]],
    ['dossier location', [m.zafyCreated, m.elodieCreated, m.rakotoCreated]],
    [' zafy', []],
  ];
  for (const [text, expected] of cases) {
    await textFilter(page).fill(text);
    await expect.poll(() => shownIds(page), { message: `filtre « ${text} »` }).toEqual(expected);
  }

  await textFilter(page).fill('rakoto');
  await dateFilter(page).fill('2024-05-12');
  await expect.poll(() => shownIds(page)).toEqual([m.rakotoPaid12]);
});

test('each sort order; one client’s movements newest first', async ({ page, core }) => {
  const m = await openWithHistory(page, core);
  const orders: [string, number[]][] = [
    // French collation: élodie before Rakoto; one client's movements newest first.
    ['Tri : Client', [m.elodiePaid10, m.elodieCreated, m.rakotoPaid12, m.rakotoPaid10, m.rakotoCreated, m.zafyPaid11, m.zafyCreated]],
    ['Tri : Jours restants', [m.rakotoCreated, m.rakotoPaid10, m.rakotoPaid12, m.elodieCreated, m.elodiePaid10, m.zafyCreated, m.zafyPaid11]],
    ['Tri : Montant restant', [m.rakotoCreated, m.rakotoPaid10, m.rakotoPaid12, m.zafyCreated, m.zafyPaid11, m.elodieCreated, m.elodiePaid10]],
    ['Tri : Date', [m.rakotoPaid12, m.zafyPaid11, m.elodiePaid10, m.rakotoPaid10, m.zafyCreated, m.elodieCreated, m.rakotoCreated]],
  ];
  for (const [label, expected] of orders) {
    await sortBox(page).selectOption({ label });
    await expect.poll(() => shownIds(page), { message: label }).toEqual(expected);
  }
});

test('the header box ticks exactly the visible rows and unticks every row, hidden ones too', async ({ page, core }) => {
  const m = await openWithHistory(page, core);
  const rakoto = [m.rakotoPaid12, m.rakotoPaid10, m.rakotoCreated];

  await textFilter(page).fill('rakoto');
  await headerBox(page).check();
  await expect(deleteButton(page)).toHaveText('Supprimer les historiques cochés (3)');
  await expect(deleteButton(page)).toBeEnabled();

  await textFilter(page).fill('');
  await expect(rowsOf(page)).toHaveCount(7);
  await expect(headerBox(page)).not.toBeChecked();
  expect((await tickedIds(page)).sort((a, b) => a - b)).toEqual([...rakoto].sort((a, b) => a - b));

  await textFilter(page).fill('zafy');
  await rowBox(page, m.zafyPaid11).check();
  await expect(headerBox(page)).not.toBeChecked();
  await rowBox(page, m.zafyCreated).check();
  await expect(headerBox(page)).toBeChecked();
  await expect(deleteButton(page)).toHaveText('Supprimer les historiques cochés (5)');
  await rowBox(page, m.zafyPaid11).uncheck();
  await expect(headerBox(page)).not.toBeChecked();
  await expect(deleteButton(page)).toHaveText('Supprimer les historiques cochés (4)');

  // Ticking again selects the two visible rows only; unticking clears the hidden Rakoto rows as well.
  await headerBox(page).check();
  await expect(deleteButton(page)).toHaveText('Supprimer les historiques cochés (2)');
  await headerBox(page).uncheck();
  await expect(deleteButton(page)).toHaveText('Supprimer les historiques cochés (0)');
  await expect(deleteButton(page)).toBeDisabled();
  await textFilter(page).fill('');
  await expect(rowsOf(page)).toHaveCount(7);
  expect(await tickedIds(page)).toEqual([]);

  // No visible row: the header box is not ticked.
  await textFilter(page).fill('personne');
  await expect(rowsOf(page)).toHaveCount(0);
  await expect(headerBox(page)).not.toBeChecked();
});

test('deleting ticked rows removes those a filter hides, counted in the confirmation', async ({ page, core }) => {
  const m = await openWithHistory(page, core);

  await rowBox(page, m.rakotoPaid10).check();
  await rowBox(page, m.zafyPaid11).check();
  await textFilter(page).fill('zafy');
  await expect.poll(() => shownIds(page)).toEqual([m.zafyPaid11, m.zafyCreated]);

  await deleteButton(page).click();
  await passActionGate(page);
  await answerConfirmation(page, 'Supprimer 2 historique(s) sélectionné(s) ?', 'Annuler');
  await expect(deleteButton(page)).toHaveText('Supprimer les historiques cochés (2)');
  expect((await storedMovements(core)).length).toBe(9);

  await deleteButton(page).click();
  await passActionGate(page);
  await answerConfirmation(page, 'Supprimer 2 historique(s) sélectionné(s) ?', 'OK');
  await expect.poll(() => shownIds(page)).toEqual([m.zafyCreated]);
  await expect(deleteButton(page)).toHaveText('Supprimer les historiques cochés (0)');
  await textFilter(page).fill('');
  await expect.poll(() => shownIds(page)).toEqual([m.rakotoPaid12, m.elodiePaid10, m.zafyCreated, m.elodieCreated, m.rakotoCreated]);
  const left = (await storedMovements(core)).map((movement) => movement.id);
  expect(left).not.toContain(m.rakotoPaid10);
  expect(left).not.toContain(m.zafyPaid11);
  expect(left).toHaveLength(7);

  // The deleted payment no longer counts: Rakoto owes 30 × 8000 − 16000 again.
  const rentals = (await core.call('GET', '/api/rentals')).body as { name: string; remaining_amount: number }[];
  expect(rentals.find((rental) => rental.name === 'Rakoto')?.remaining_amount).toBe(224000);
});

test('deleting ticked rows passes the action password first: a wrong one deletes nothing, the right one goes on to the confirmation', async ({ page, core }) => {
  const m = await openWithHistory(page, core);

  await rowBox(page, m.rakotoPaid10).check();
  await deleteButton(page).click();
  // Refused: no confirmation is asked, nothing leaves the store, the tick stays.
  await refuseActionGate(page, 'Protection suppression d’historique');
  expect((await storedMovements(core)).length).toBe(9);
  await expect(deleteButton(page)).toHaveText('Supprimer les historiques cochés (1)');

  await deleteButton(page).click();
  await passActionGate(page);
  await answerConfirmation(page, 'Supprimer 1 historique(s) sélectionné(s) ?', 'OK');
  await expect(rowBox(page, m.rakotoPaid10)).toHaveCount(0);
  expect((await storedMovements(core)).map((movement) => movement.id)).not.toContain(m.rakotoPaid10);
});

test('ticks, filters and sort survive hiding the panel and a change of mode', async ({ page, core }) => {
  const m = await openWithHistory(page, core);

  await rowBox(page, m.rakotoPaid10).check();
  await sortBox(page).selectOption({ label: 'Tri : Client' });
  await dateFilter(page).fill('2024-05-15');
  await page.getByRole('button', { name: 'Masquer', exact: true }).click();
  await expect(panelOf(page)).toHaveCount(0);
  await showHistory(page);
  await expect(sortBox(page)).toHaveValue('client_asc');
  await expect(dateFilter(page)).toHaveValue('2024-05-15');
  expect(await tickedIds(page)).toEqual([m.rakotoPaid10]);

  await goHome(page);
  await openMode(page, DAILY);
  await expect(panelOf(page)).toHaveCount(0);
  await showHistory(page);
  await expect(sortBox(page)).toHaveValue('client_asc');
  await expect(dateFilter(page)).toHaveValue('2024-05-15');
  await expect.poll(() => shownIds(page)).toEqual([m.bemaCreated]);
  await expect(deleteButton(page)).toHaveText('Supprimer les historiques cochés (1)');

  await rowBox(page, m.bemaCreated).check();
  await deleteButton(page).click();
  await passActionGate(page);
  await answerConfirmation(page, 'Supprimer 2 historique(s) sélectionné(s) ?', 'OK');
  await expect(rowsOf(page)).toHaveCount(0);
  await expect(deleteButton(page)).toHaveText('Supprimer les historiques cochés (0)');

  await goHome(page);
  await openMode(page, SALE);
  await showHistory(page);
  await expect(rowsOf(page)).toHaveCount(6);
  expect(await shownIds(page)).not.toContain(m.rakotoPaid10);
});
