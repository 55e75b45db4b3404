import type { Locator, Page } from '@playwright/test';
import { expect, test } from '../fixtures';
import type { CoreProcess } from '../lib/coreProcess.mjs';
import { createClient, createDailyDossier, createDossier, createOneTimeDossier, writeSetting } from '../lib/fixtures.mjs';
import { passActionGate, passwordGate, refuseActionGate } from '../lib/passwordGate';
import { printedFrom, watchPrintedWindows } from '../lib/printedWindows';
import { goHome, openMode } from '../lib/screen.mjs';

const field = (scope: Locator, caption: string) => scope.locator('label', { hasText: caption }).locator('input');
const DEPOSIT_GATE = 'Protection retenue de caution';
const rowOf = (page: Page, name: string) => page.locator('tr[data-dossier-id]', { hasText: name });

async function reloaded(page: Page) {
  await page.reload();
  await page.locator('.home-app').waitFor();
}

async function openJournal(page: Page): Promise<Locator> {
  await page.getByRole('button', { name: 'Journal de caisse' }).click();
  const dialog = page.getByTestId('cash-journal');
  await expect(dialog.getByTestId('journal-content')).toHaveAttribute('data-from', '2024-05-15');
  return dialog;
}

/** Whether each of the dossier's deposits is still held, as the core stores them. */
async function heldOf(core: CoreProcess, id: number) {
  const deposits = (await core.call('GET', `/api/rentals/${id}/deposits`)).body as { returned_date: string | null; kept_amount: number }[];
  return deposits.map((deposit) => ({ held: deposit.returned_date === null, kept: deposit.kept_amount }));
}

/** The listed figures of a dossier, without its deposit. */
async function figuresOf(core: CoreProcess, id: number) {
  const listed = (await core.call('GET', '/api/rentals')).body as Record<string, unknown>[];
  const { deposit_held: held, ...figures } = listed.find((dossier) => dossier.id === id)!;
  return { held, figures };
}

test('a daily rental opened with a cash deposit, its contract printed, the day closed with it, then given back in part', async ({ page, core }) => {
  await writeSetting(core, 'agency_raison_sociale', 'VORA LOCATION');
  await writeSetting(core, 'agency_adresse', 'Lot II A 23, Antananarivo');
  await createClient(core, { nom: 'RABE', prenoms: 'Jean', rental_type: 'daily_simple', cin: '101234567890', cin_date: '2015-06-01', cin_place: 'Antsirabe', phone: '034 11 222 33' });
  await reloaded(page);
  await openMode(page, 'LOCATION JOURNALIERE SIMPLE');

  // The dossier form, with its "Caution" block.
  await page.getByRole('button', { name: '+ Nouveau Dossier' }).click();
  const form = page.getByTestId('dialog-dossierForm');
  await form.locator('select').selectOption({ label: 'RABE Jean' });
  await field(form, 'Marque et modèle').fill('Honda Wave');
  await form.getByTestId('dossier-deposit-block').getByRole('button', { name: 'Ajouter une caution' }).click();
  await expect(form.getByLabel('Type de caution')).toHaveValue('especes');
  await field(form, 'Montant de la caution').fill('50000');
  await form.getByRole('button', { name: 'Lancer location' }).click();
  await expect(form).toHaveCount(0);

  const row = rowOf(page, 'RABE Jean');
  await expect(row.getByTestId('deposit-mark')).toHaveText('50.000 Ar');
  const [dossier] = (await core.call('GET', '/api/rentals')).body as { id: number }[];
  const before = await figuresOf(core, dossier.id);
  expect(before.held).toBe(50000);

  // The contract, offered once the dossier is created.
  await watchPrintedWindows(page);
  const contract = await printedFrom(page, () => page.getByTestId('contract-offer').getByRole('button', { name: 'Imprimer le contrat' }).click());
  await expect(contract).toHaveTitle('Contrat de location');
  const text = contract.locator('body');
  await expect(text).toContainText('VORA LOCATION');
  await expect(contract.locator('tr', { hasText: 'CIN' })).toContainText('101234567890 du 01/06/2015 à Antsirabe');
  await expect(contract.locator('tr', { hasText: 'Formule' })).toContainText('Location journalière sans date de fin');
  await expect(text).toContainText('50.000 Ar — Espèces');
  await expect(text).toContainText('Après sept jours sans paiement');
  await expect(text).toContainText('Fait à Antananarivo, le 15/05/2024');
  await expect(contract.locator('.signatures')).toContainText('Le client');
  await expect(contract.locator('.signatures')).toContainText('Pour l’agence');
  await contract.close();

  // The day's cash close counts the deposit received in cash.
  let journal = await openJournal(page);
  const box = journal.getByTestId('cash-close-box');
  await expect(box.getByTestId('cash-close-payments')).toHaveText('0 Ar');
  await expect(box.getByTestId('cash-close-deposits-received')).toHaveText('50.000 Ar');
  await expect(box.getByTestId('cash-close-deposits-returned')).toHaveText('0 Ar');
  await expect(box.getByTestId('cash-close-expected')).toHaveText('50.000 Ar');
  await box.locator('label', { hasText: 'Espèces comptées' }).locator('input').fill('50000');
  await box.getByRole('button', { name: 'Enregistrer la clôture' }).click();
  await expect(box.getByTestId('cash-close-difference')).toHaveText(['Écart : 0 Ar']);
  await expect(journal.getByTestId('deposit-journal-line')).toHaveText([/15\/05\/2024\s*Espèces\s*50\.000 Ar\s*0 Ar\s*0 Ar/]);

  // The held list, from the journal.
  await journal.getByRole('button', { name: 'Cautions détenues' }).click();
  const held = page.getByTestId('held-deposits');
  await expect(held.getByTestId('held-deposit')).toHaveCount(1);
  await expect(held.getByTestId('held-deposit')).toContainText('RABE Jean');
  await expect(held.getByTestId('held-totals')).toContainText('Espèces · 50.000 Ar');
  await held.getByRole('button', { name: 'Fermer' }).click();
  await journal.getByRole('button', { name: 'Fermer' }).click();

  // Given back in part: 40.000 Ar back, 10.000 Ar kept for a broken mirror, behind the action password.
  await row.getByRole('button', { name: 'Caution', exact: true }).click();
  const dialog = page.getByTestId('deposit-dialog');
  await expect(dialog.getByTestId('deposit-line')).toHaveAttribute('data-held', 'true');
  await dialog.getByRole('button', { name: 'Rendre la caution' }).click();
  const giving = dialog.getByTestId('deposit-return-form');
  await expect(field(giving, 'Montant rendu')).toHaveValue('50000');
  await field(giving, 'Montant rendu').fill('40000');
  await expect(field(giving, 'Montant retenu')).toHaveValue('10000');
  await expect(field(giving, 'Mot de passe Action')).toHaveCount(0);
  // A wrong password, then the gate closed: nothing is sent and the form stays as typed.
  await giving.getByRole('button', { name: 'Valider la restitution' }).click();
  await refuseActionGate(page, DEPOSIT_GATE);
  expect(await heldOf(core, dossier.id)).toEqual([{ held: true, kept: 0 }]);
  await expect(field(giving, 'Montant rendu')).toHaveValue('40000');
  await expect(field(giving, 'Montant retenu')).toHaveValue('10000');
  // Admitted without a reason: the core's refusal is told, the form stays.
  await giving.getByRole('button', { name: 'Valider la restitution' }).click();
  await expect(passwordGate(page).getByRole('heading')).toHaveText(DEPOSIT_GATE);
  await passActionGate(page);
  await expect(page.getByTestId('message-dialog').locator('p')).toHaveText('Indiquez la raison de la retenue.');
  await page.getByTestId('message-dialog').getByRole('button', { name: 'OK' }).click();
  expect(await heldOf(core, dossier.id)).toEqual([{ held: true, kept: 0 }]);
  await field(giving, 'Raison de la retenue').fill('Rétroviseur cassé');
  await giving.getByRole('button', { name: 'Valider la restitution' }).click();
  await passActionGate(page);
  await expect(dialog.getByTestId('deposit-state')).toHaveText('Rendue le 15/05/2024 : rendu 40.000 Ar · retenu 10.000 Ar (Rétroviseur cassé)');
  await expect(giving).toHaveCount(0);

  // The return receipt.
  const receipt = await printedFrom(page, () => dialog.getByRole('button', { name: 'Imprimer le reçu de restitution' }).click());
  await expect(receipt.locator('h1')).toHaveText('RESTITUTION DE CAUTION');
  await expect(receipt.locator('.amount')).toContainText('40.000 Ar');
  await expect(receipt.locator('body')).toContainText('Rétroviseur cassé');
  await receipt.close();
  await dialog.getByRole('button', { name: 'Fermer' }).click();

  // The mark is gone, the dossier's figures never moved, and the day's cash now expects 10.000 Ar.
  await expect(row.getByTestId('deposit-mark')).toHaveCount(0);
  const after = await figuresOf(core, dossier.id);
  expect(after.held).toBe(0);
  expect(after.figures).toEqual(before.figures);
  journal = await openJournal(page);
  await expect(journal.getByTestId('cash-close-deposits-returned')).toHaveText('40.000 Ar');
  await expect(journal.getByTestId('cash-close-expected')).toHaveText('10.000 Ar');
  await expect(journal.getByTestId('cash-close-review')).toBeVisible();
  await expect(journal.getByTestId('deposit-journal-line')).toHaveText([/50\.000 Ar\s*40\.000 Ar\s*10\.000 Ar/]);
  await journal.getByRole('button', { name: 'Cautions détenues' }).click();
  await expect(page.getByTestId('held-deposits')).toContainText('Aucune caution détenue.');
});

test('the contract of each mode carries the clauses as edited in the settings', async ({ page, core }) => {
  const clientId = await createClient(core, { nom: 'SOA', prenoms: 'Lova', cin: '201234567890' });
  const sale = await createDossier(core, { client_id: clientId, name: 'SOA Lova', brand: 'Bajaj', start_date: '2024-05-06', end_date: '2024-06-04', contract_days: 25 });
  await createDailyDossier(core, { client_id: clientId, name: 'SOA Jour', brand: 'Vélo', daily_rate: 5000, start_date: '2024-05-13' });
  await createOneTimeDossier(core, { client_id: clientId, name: 'SOA Voiture', brand: 'Toyota', daily_rate: 30000, start_date: '2024-05-14', end_date: '2024-05-16', contract_days: 3 });
  await core.call('POST', `/api/rentals/${sale}/deposits`, { kind: 'document', document: 'CIN originale', date: '2024-05-06' });
  await reloaded(page);
  await openMode(page, 'VENTE LOCATION');

  // The clauses, edited in the settings dialog.
  await page.getByRole('button', { name: 'Paramètres' }).first().click();
  const clauses = page.getByTestId('contract-clauses');
  const edited = { sale: 'Vente : <b>payer</b> chaque jour', daily: 'Journalier : rendre le vélo', onetime: 'Ponctuel : payer au retour' };
  for (const [mode, text] of Object.entries(edited)) await clauses.locator(`textarea[data-clauses-mode="${mode}"]`).fill(text);
  await clauses.getByRole('button', { name: 'Enregistrer les clauses' }).click();
  await expect(page.getByTestId('message-dialog').locator('p')).toHaveText('Clauses du contrat enregistrées.');
  await page.getByTestId('message-dialog').getByRole('button', { name: 'OK' }).click();
  expect((await core.call('GET', '/api/settings/rental_contract_clauses_daily')).body).toEqual({ value: edited.daily });
  await page.getByTestId('dialog-settings').getByRole('button', { name: 'Annuler' }).click();

  await watchPrintedWindows(page);
  const printed = async (name: string) => {
    const popup = await printedFrom(page, () => rowOf(page, name).getByRole('button', { name: 'Contrat' }).click());
    const body = popup.locator('body');
    return { popup, body };
  };
  await page.getByRole('button', { name: '8.000 Ar / j' }).click();
  const saleContract = await printed('SOA Lova');
  await expect(saleContract.popup.locator('tr', { hasText: 'Prix total' })).toContainText('200.000 Ar (8.000 Ar × 25 jours)');
  await expect(saleContract.body).toContainText('Vente : <b>payer</b> chaque jour');
  await expect(saleContract.body).toContainText('Document laissé : CIN originale');
  await saleContract.popup.close();

  await goHome(page);
  await openMode(page, 'LOCATION JOURNALIERE SIMPLE');
  const dailyContract = await printed('SOA Jour');
  await expect(dailyContract.body).toContainText('Journalier : rendre le vélo');
  await expect(dailyContract.body).toContainText('Aucune caution.');
  await dailyContract.popup.close();

  await goHome(page);
  await openMode(page, 'LOCATION SIMPLE A PAYER UNE SEULE FOIS');
  const onetimeContract = await printed('SOA Voiture');
  await expect(onetimeContract.popup.locator('tr', { hasText: 'Total à payer' })).toContainText('90.000 Ar');
  await expect(onetimeContract.body).toContainText('Ponctuel : payer au retour');
  await onetimeContract.popup.close();
});
