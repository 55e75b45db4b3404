import type { Locator, Page } from '@playwright/test';
import { expect, test } from '../fixtures';
import { createClient, createDossier, pay } from '../lib/fixtures.mjs';
import { throughGate } from '../lib/passwordGate';
import { openMode, summaryCards, tableRows, totalsRow } from '../lib/screen.mjs';

// After a payment, an undo, a modification or a deletion the page reads back
// the changed dossier alone; what it shows must be what a full reading shows.

const field = (dialog: Locator, caption: string) => dialog.locator('label', { hasText: caption }).locator('input');
const rowOf = (page: Page, name: string) => page.locator('tr[data-dossier-id]', { hasText: name });

/** The sale mode with every rate's dossiers shown, the selected rate (it names the first card) being `rate`. */
async function openSaleWithAllRates(page: Page, rate = '8.000') {
  await openMode(page, 'VENTE LOCATION');
  await page.getByRole('button', { name: `${rate} Ar / j` }).click();
  await page.getByRole('button', { name: 'Tous les versements' }).click();
}

async function shownFigures(page: Page) {
  return { rows: await tableRows(page), cards: await summaryCards(page), totals: await totalsRow(page) };
}

/** What the sale screen shows, then the same screen after the page has started again and read everything. */
async function expectSameAfterFullReading(page: Page) {
  const shown = await shownFigures(page);
  const rate = /POUR ([\d.]+) Ar/.exec(shown.cards[0])![1];
  await page.reload();
  await page.locator('.home-app').waitFor();
  await openSaleWithAllRates(page, rate);
  await expect.poll(() => shownFigures(page)).toEqual(shown);
}

async function answerMessage(page: Page, text: string) {
  const message = page.getByTestId('message-dialog');
  await expect(message.locator('p')).toHaveText(text);
  await message.getByRole('button', { name: 'OK', exact: true }).click();
  await expect(message).toHaveCount(0);
}

/** Answers "OK" to a confirmation; done once its question has left the dialog. */
async function confirm(page: Page, question: string) {
  const message = page.getByTestId('message-dialog');
  await expect(message.locator('p')).toHaveText(question);
  await message.getByRole('button', { name: 'OK', exact: true }).click();
  await expect(message.locator('p:not(.dialog-closing *)').filter({ hasText: question })).toHaveCount(0);
}

test('each change to one dossier shows what a full reading shows', async ({ page, core }) => {
  const client = await createClient(core, { nom: 'RABE', prenoms: 'Paul' });
  const rabe = await createDossier(core, { name: 'RABE Paul', client_id: client, brand: 'Honda', start_date: '2024-05-06', end_date: '2024-06-05', contract_days: 30 });
  await pay(core, rabe, 40000, '2024-05-06');
  await createDossier(core, { name: 'Soa', brand: 'Yamaha', start_date: '2024-05-02', contract_days: 20, daily_rate: 10000 });
  await createDossier(core, { name: 'Lova', brand: 'Suzuki', start_date: '2024-05-13', contract_days: 10 });
  await page.reload();
  await page.locator('.home-app').waitFor();
  await openSaleWithAllRates(page);
  await expect.poll(async () => (await tableRows(page)).length).toBe(3);

  // A payment dated today.
  await rowOf(page, 'SOA').getByRole('button', { name: 'Versement' }).click();
  const payment = page.getByTestId('dialog-payment');
  await field(payment, 'Montant versé').fill('25000');
  await payment.getByRole('button', { name: 'Valider versement' }).click();
  await answerMessage(page, 'Paiement enregistré. Reste à payer : 95000 Ar.');
  expect((await tableRows(page)).find((row) => row.name?.startsWith('SOA'))?.paidToday).toBe('25.000 Ar');
  await expectSameAfterFullReading(page);

  // Its undo.
  await throughGate(page, 'SOA', 'Annuler');
  await confirm(page, 'Annuler la dernière modification ou le dernier versement de ce dossier ?');
  await answerMessage(page, 'Dernier versement annulé. Le reste à payer a été recalculé automatiquement.');
  expect((await tableRows(page)).find((row) => row.name?.startsWith('SOA'))?.paidToday).toBe('0 Ar');
  await expectSameAfterFullReading(page);

  // A modification: longer contract, another brand.
  await throughGate(page, 'RABE', 'Modifier');
  const form = page.getByTestId('dialog-dossierForm');
  await field(form, 'Marque et modèle').fill('Honda Wave');
  await form.getByRole('button', { name: 'Mettre à jour' }).click();
  await expect(form).toHaveCount(0);
  await expect.poll(async () => (await tableRows(page)).map((row) => row.name)).toContain('RABE PAUL HONDA WAVE');
  await expectSameAfterFullReading(page);

  // A deletion.
  await throughGate(page, 'LOVA', 'Supprimer');
  await confirm(page, 'Supprimer ce dossier ? L’historique restera conservé.');
  await expect.poll(async () => (await tableRows(page)).length).toBe(2);
  await expectSameAfterFullReading(page);
});
