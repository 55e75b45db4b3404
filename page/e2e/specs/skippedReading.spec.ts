import type { Page } from '@playwright/test';
import { expect, test } from '../fixtures';
import type { AnswerHolds } from '../lib/answerHolds.mjs';
import { CoreProcess } from '../lib/coreProcess.mjs';
import { createClient, createDossier, pay } from '../lib/fixtures.mjs';
import { CORE_BINARY } from '../lib/paths.mjs';
import { NOW } from '../lib/session.mjs';
import { openMode, summaryCards, tableRows, totalsRow } from '../lib/screen.mjs';

// The page skips reading the lists again when the store tells it nothing was
// written since its last reading. What it shows must still be what a full
// reading shows, after every kind of write, by this page or by another program
// on the same store (vora-request, as a second window or a script would).

const DOSSIER_LIST = '/api/rentals?paid_today=1';

/** How many whole readings of the dossier list the page has asked for so far. */
const listReadings = (holds: AnswerHolds) => holds.asked.filter((path) => path === DOSSIER_LIST).length;

async function shownFigures(page: Page) {
  return {
    rows: await tableRows(page),
    cards: await summaryCards(page),
    totals: await totalsRow(page),
    clients: await page.getByTestId('client-card').allInnerTexts(),
  };
}

/** "+ Nouveau Dossier" (which reloads the lists before the form shows), then "Annuler". */
async function openAndCloseForm(page: Page) {
  await page.getByRole('button', { name: '+ Nouveau Dossier' }).click();
  const form = page.getByTestId('dialog-dossierForm');
  await expect(form.locator('h2')).toHaveText(/^Nouveau dossier — /);
  await form.getByRole('button', { name: 'Annuler', exact: true }).click();
  await expect(form).toHaveCount(0);
}

async function openSale(page: Page) {
  await openMode(page, 'VENTE LOCATION');
  await page.getByRole('button', { name: 'Tous les versements' }).click();
}

/** The sale screen as the page shows it, then as a fresh start of the page shows it. */
async function expectSameAsFullReading(page: Page, holds: AnswerHolds) {
  const shown = await shownFigures(page);
  const readings = listReadings(holds);
  await page.reload();
  await page.locator('.home-app').waitFor();
  await openSale(page);
  await expect.poll(() => listReadings(holds)).toBe(readings + 1);
  await expect.poll(() => shownFigures(page)).toEqual(shown);
}

test('a write by another program shows after the next reload, as a full reading shows it', async ({ page, core, heldAnswers }) => {
  const client = await createClient(core, { nom: 'RABE', prenoms: 'Paul' });
  const rabe = await createDossier(core, { name: 'RABE Paul', client_id: client, brand: 'Honda' });
  const rabeFields = { name: 'RABE Paul', client_id: client, brand: 'Honda', daily_rate: 8000, type: 'moto', start_date: '2024-05-01', end_date: '2025-08-01', contract_days: 30, notes: '' };
  const backup = (await core.call('GET', '/api/backup/rentals')).body;
  const other = new CoreProcess(CORE_BINARY, core.dbPath, NOW);
  let rasoa = 0;
  let rasoaClient = 0;
  /** A write that must be taken by the core, whatever route it goes through. */
  const accepted = async (answer: Promise<{ status: number }>) => expect((await answer).status).toBe(200);
  try {
    const writes: [string, () => Promise<unknown>][] = [
      ['a payment today', () => pay(other, rabe, 16000)],
      ['that payment undone', () => accepted(other.call('POST', `/api/rentals/${rabe}/undo-last-change`))],
      ['a payment dated another day', () => pay(other, rabe, 24000, '2024-06-01')],
      ['a client', async () => (rasoaClient = await createClient(other, { nom: 'RASOA', prenoms: 'Marie' }))],
      ['a client modified', () => accepted(other.call('PUT', `/api/rental-clients/${rasoaClient}`, { nom: 'RASOA', prenoms: 'Hanta', rental_type: 'moto' }))],
      ['a dossier', async () => (rasoa = await createDossier(other, { name: 'RASOA Marie', brand: 'Yamaha', daily_rate: 10000 }))],
      ['a dossier modified', () => other.call('PUT', `/api/rentals/${rabe}`, { ...rabeFields, brand: 'Suzuki' })],
      ['a dossier deleted', () => other.call('DELETE', `/api/rentals/${rasoa}`)],
      ['everything reset', () => other.call('POST', '/api/reset/all', { confirm: 'ENTDUXLHS IWLN' })],
      ['a backup restored', () => accepted(other.call('POST', '/api/restore/rentals', backup))],
    ];
    await openSale(page);
    for (const [what, write] of writes) {
      await test.step(what, async () => {
        const before = await shownFigures(page);
        const readings = listReadings(heldAnswers);
        await write();
        await openAndCloseForm(page);
        expect(listReadings(heldAnswers)).toBe(readings + 1);
        expect(await shownFigures(page)).not.toEqual(before);
        await expectSameAsFullReading(page, heldAnswers);
      });
    }
  } finally {
    await other.stop();
  }
});

test('with nothing written the lists are not read again, and a payment on the page is read', async ({ page, core, heldAnswers }) => {
  await createDossier(core, { name: 'RABE Paul', brand: 'Honda' });
  await openSale(page);
  await openAndCloseForm(page);
  const readings = listReadings(heldAnswers);
  await openAndCloseForm(page);
  await openAndCloseForm(page);
  expect(listReadings(heldAnswers)).toBe(readings);

  await page.locator('tr[data-dossier-id]', { hasText: 'RABE Paul' }).getByRole('button', { name: 'Versement' }).click();
  const dialog = page.getByTestId('dialog-payment');
  await dialog.locator('label', { hasText: 'Montant versé' }).locator('input').fill('8000');
  await dialog.getByRole('button', { name: 'Valider versement' }).click();
  const message = page.getByTestId('message-dialog');
  await message.getByRole('button', { name: 'OK', exact: true }).click();
  await expect(message).toHaveCount(0);
  await openAndCloseForm(page);
  expect(listReadings(heldAnswers)).toBe(readings + 1);
  await expectSameAsFullReading(page, heldAnswers);
});
