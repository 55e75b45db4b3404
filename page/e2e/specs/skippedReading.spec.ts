import { writeFile } from 'node:fs/promises';
import type { Locator, Page } from '@playwright/test';
import { expect, test } from '../fixtures';
import type { AnswerHolds } from '../lib/answerHolds.mjs';
import { CoreProcess } from '../lib/coreProcess.mjs';
import { createClient, createDossier, pay } from '../lib/fixtures.mjs';
import { CORE_BINARY } from '../lib/paths.mjs';
import { NOW } from '../lib/session.mjs';
import { passActionGate, throughGate } from '../lib/passwordGate';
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

/** The sale mode with every rate's dossiers shown; `rate`, when given, the selected one (it names the first card). */
async function openSale(page: Page, rate?: string) {
  await openMode(page, 'VENTE LOCATION');
  if (rate) await page.getByRole('button', { name: `${rate} Ar / j` }).click();
  await page.getByRole('button', { name: 'Tous les versements' }).click();
}

/** The sale screen as the page shows it, then as a fresh start of the page shows it. */
async function expectSameAsFullReading(page: Page, holds: AnswerHolds) {
  const shown = await shownFigures(page);
  const readings = listReadings(holds);
  await page.reload();
  await page.locator('.home-app').waitFor();
  await openSale(page, /POUR ([\d.]+) Ar/.exec(shown.cards[0])![1]);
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

test('with nothing written the lists are not read again, not even after a payment on the page, which is read back', async ({ page, core, heldAnswers }) => {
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
  // The store's version behind the read-back shows the payment alone: the lists shown are the store as it is.
  await openAndCloseForm(page);
  expect(listReadings(heldAnswers)).toBe(readings);
  await expectSameAsFullReading(page, heldAnswers);
});

const labelled = (dialog: Locator, caption: string) => dialog.getByLabel(caption, { exact: true });
const rowOf = (page: Page, name: string) => page.locator('tr[data-dossier-id]', { hasText: name });

/** Answers the message showing `text` with `button`; done once that text has left the dialog. */
async function answerMessage(page: Page, text: string | RegExp, button: 'OK' | 'Annuler' = 'OK') {
  const message = page.getByTestId('message-dialog');
  await expect(message.locator('p')).toHaveText(text);
  await message.getByRole('button', { name: button, exact: true }).click();
  await expect(message.locator('p:not(.dialog-closing *)').filter({ hasText: text })).toHaveCount(0);
}

async function openSettings(page: Page): Promise<Locator> {
  await page.locator('header').getByRole('button', { name: 'Paramètres' }).click();
  const dialog = page.getByTestId('dialog-settings');
  await expect(dialog.getByRole('heading', { name: 'Paramètres location' })).toBeVisible();
  return dialog;
}

test('a write of the page right after another program wrote to another dossier shows what a fresh start shows', async ({ page, core, heldAnswers }, testInfo) => {
  const client = await createClient(core, { nom: 'RABE', prenoms: 'Paul' });
  await createDossier(core, { name: 'RABE Paul', client_id: client, brand: 'Honda' });
  const soa = await createDossier(core, { name: 'SOA Marie', brand: 'Yamaha', start_date: '2024-05-02', contract_days: 20 });
  const backupFile = testInfo.outputPath('BACKUP_LOCATIONS_2024-05-15.json');
  await writeFile(backupFile, JSON.stringify((await core.call('GET', '/api/backup/rentals')).body));
  const other = new CoreProcess(CORE_BINARY, core.dbPath, NOW);
  // Each page write comes right after the other program paid on SOA's dossier, which the page does not touch.
  const pageWrites: [string, () => Promise<void>][] = [
    ['a payment', async () => {
      await rowOf(page, 'RABE').getByRole('button', { name: 'Versement' }).click();
      const dialog = page.getByTestId('dialog-payment');
      await dialog.locator('label', { hasText: 'Montant versé' }).locator('input').fill('16000');
      await dialog.getByRole('button', { name: 'Valider versement' }).click();
      await answerMessage(page, /^Paiement enregistré\./);
    }],
    ['its undo', async () => {
      await throughGate(page, 'RABE', 'Annuler');
      await answerMessage(page, 'Annuler la dernière modification ou le dernier versement de ce dossier ?');
      await answerMessage(page, 'Dernier versement annulé. Le reste à payer a été recalculé automatiquement.');
    }],
    ['a modification', async () => {
      await throughGate(page, 'RABE', 'Modifier');
      const form = page.getByTestId('dialog-dossierForm');
      await form.locator('label', { hasText: 'Marque et modèle' }).locator('input').fill('Honda Wave');
      await form.getByRole('button', { name: 'Mettre à jour' }).click();
      await expect(form).toHaveCount(0);
      await expect(rowOf(page, 'HONDA WAVE')).toHaveCount(1);
    }],
    ['a new dossier', async () => {
      await page.getByRole('button', { name: '+ Nouveau Dossier' }).click();
      const form = page.getByTestId('dialog-dossierForm');
      await form.locator('select').selectOption({ label: 'RABE Paul' });
      await form.locator('label', { hasText: 'Marque et modèle' }).locator('input').fill('Suzuki');
      await form.getByRole('button', { name: 'Lancer location' }).click();
      await expect(form).toHaveCount(0);
      await expect(rowOf(page, 'SUZUKI')).toHaveCount(1);
    }],
    ['a client', async () => {
      await page.getByRole('button', { name: 'Ajouter client' }).click();
      const form = page.getByTestId('dialog-clientForm');
      await labelled(form, 'Nom').fill('RASOA');
      await labelled(form, 'Prénoms').fill('Hanta');
      await labelled(form, 'N° CIN').fill('101234567890');
      await form.getByRole('button', { name: 'Enregistrer client' }).click();
      await expect(form).toHaveCount(0);
      await expect(page.getByTestId('client-card').filter({ hasText: 'RASOA' })).toHaveCount(1);
    }],
    ['the settings', async () => {
      const dialog = await openSettings(page);
      await labelled(dialog, 'Raison sociale').fill('VORA Location SARL');
      await dialog.getByRole('button', { name: 'Enregistrer paramètres' }).click();
      await answerMessage(page, 'Paramètres enregistrés.');
    }],
    ['a deletion', async () => {
      const rows = (await tableRows(page)).length;
      await throughGate(page, 'SUZUKI', 'Supprimer');
      await answerMessage(page, 'Supprimer ce dossier ? L’historique restera conservé.');
      await expect.poll(async () => (await tableRows(page)).length).toBe(rows - 1);
    }],
    ['a backup restored', async () => {
      const dialog = await openSettings(page);
      await page.getByTestId('restore-file').setInputFiles(backupFile);
      await passActionGate(page);
      await answerMessage(page, 'Cette restauration remplacera les données location. Continuer ?');
      await answerMessage(page, 'Restauration réussie.');
      await expect(dialog).toHaveCount(0);
    }],
    ['a copy restored (the one made before that restore)', async () => {
      const dialog = await openSettings(page);
      await dialog.getByRole('button', { name: 'Restaurer cette copie' }).first().click();
      await passActionGate(page);
      await answerMessage(page, /^La copie du .* remplacera toutes les données actuelles/);
      await answerMessage(page, 'Copie restaurée.');
      await expect(dialog).toHaveCount(0);
    }],
    ['everything reset', async () => {
      const dialog = await openSettings(page);
      await dialog.getByRole('button', { name: 'Réinitialiser toutes les données' }).click();
      await passActionGate(page);
      await answerMessage(page, 'AVERTISSEMENT : cette action supprime définitivement tous les clients, contrats et historiques de location. Continuer ?');
      await answerMessage(page, 'Dernière confirmation : voulez-vous vraiment réinitialiser toutes les données ?');
      await answerMessage(page, 'Toutes les données ont été réinitialisées.');
      await expect(dialog).toHaveCount(0);
    }],
  ];
  try {
    await page.reload();
    await page.locator('.home-app').waitFor();
    await openSale(page);
    for (const [what, write] of pageWrites) {
      await test.step(what, async () => {
        await pay(other, soa, 8000);
        await write();
        await expectSameAsFullReading(page, heldAnswers);
      });
    }
  } finally {
    await other.stop();
  }
});
