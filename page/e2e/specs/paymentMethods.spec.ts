import type { Locator, Page } from '@playwright/test';
import { expect, test } from '../fixtures';
import type { CoreProcess } from '../lib/coreProcess.mjs';
import { createDossier } from '../lib/fixtures.mjs';
import { openMode } from '../lib/screen.mjs';

interface StoredPayment {
  id: number;
  client_name: string;
  type: string;
  amount: number;
  payment_method: string | null;
  payment_reference: string | null;
}

async function payments(core: CoreProcess): Promise<StoredPayment[]> {
  const movements = (await core.call('GET', '/api/rental-movements')).body as StoredPayment[];
  return movements.filter((movement) => movement.type === 'versement').sort((a, b) => a.id - b.id);
}

const field = (dialog: Locator, caption: string) => dialog.locator('label', { hasText: caption }).locator('input');
const methodChoice = (dialog: Locator) => dialog.locator('label', { hasText: 'Mode de paiement' }).locator('select');

async function openPayment(page: Page, name: string): Promise<Locator> {
  await page.locator('tr[data-dossier-id]', { hasText: name }).getByRole('button', { name: 'Versement' }).click();
  const dialog = page.getByTestId('dialog-payment');
  await expect(dialog.getByRole('heading', { name: 'Versement client' })).toBeVisible();
  return dialog;
}

/** Fills the dialog; the mode by its shown name, the reference only when given. */
async function fillPayment(dialog: Locator, amount: string, method: string, reference?: string) {
  await field(dialog, 'Montant versé').fill(amount);
  await methodChoice(dialog).selectOption({ label: method });
  if (reference !== undefined) await field(dialog, 'Référence').fill(reference);
  await dialog.getByRole('button', { name: 'Valider versement' }).click();
}

async function closeRecordedMessage(page: Page) {
  const message = page.getByTestId('message-dialog');
  await expect(message.locator('p')).toContainText('Paiement enregistré');
  await message.getByRole('button', { name: 'OK' }).click();
  await expect(message).toHaveCount(0);
}

test('payments in each mode through the dialog, a repeated MVola reference corrected then saved anyway, and the journal’s totals per mode', async ({ page, core }) => {
  const rabeId = await createDossier(core, { name: 'Rabe', brand: 'Honda', start_date: '2024-05-06', end_date: '2024-07-04', contract_days: 50 });
  await createDossier(core, { name: 'Soa', brand: 'Yamaha', start_date: '2024-05-06', end_date: '2024-07-04', contract_days: 50 });
  await page.reload();
  await page.locator('.home-app').waitFor();
  await openMode(page, 'VENTE LOCATION');
  await page.getByRole('button', { name: '8.000 Ar / j' }).click();

  // The choice under "Note": cash at each opening, no reference for cash.
  let dialog = await openPayment(page, 'RABE');
  await expect(methodChoice(dialog).locator('option')).toHaveText(['Espèces', 'MVola', 'Orange Money', 'Airtel Money', 'Virement bancaire', 'Chèque']);
  await expect(methodChoice(dialog)).toHaveValue('especes');
  await expect(dialog.locator('label', { hasText: 'Référence' })).toHaveCount(0);
  await fillPayment(dialog, '10000', 'Espèces');
  await closeRecordedMessage(page);

  const cases: [string, string, string, string][] = [
    ['16000', 'MVola', ' 0341234567 ', 'mvola'],
    ['5000', 'Orange Money', '0341234567', 'orange_money'],
    ['3000', 'Airtel Money', 'AM-77', 'airtel_money'],
    ['20000', 'Virement bancaire', 'VIR 2024/05', 'virement'],
    ['7000', 'Chèque', '0004512', 'cheque'],
  ];
  for (const [amount, method, reference] of cases) {
    dialog = await openPayment(page, 'RABE');
    await expect(methodChoice(dialog)).toHaveValue('especes');
    await fillPayment(dialog, amount, method, reference);
    // The same reference under Orange Money is no repeat of MVola's.
    await closeRecordedMessage(page);
  }
  expect((await payments(core)).map((payment) => [payment.amount, payment.payment_method, payment.payment_reference])).toEqual([
    [10000, 'especes', null],
    ...cases.map(([amount, , reference, id]) => [Number(amount), id, reference.trim()]),
  ]);

  // The same MVola reference again, on another dossier: asked before anything is saved.
  const question = 'Cette référence MVola a déjà été enregistrée le 15/05/2024 pour Rabe (16.000 Ar).';
  dialog = await openPayment(page, 'SOA');
  await fillPayment(dialog, '8000', 'MVola', '0341234567');
  const message = page.getByTestId('message-dialog');
  await expect(message.locator('p')).toHaveText(question);
  expect(await payments(core)).toHaveLength(6);
  await message.getByRole('button', { name: 'Corriger' }).click();
  await expect(message).toHaveCount(0);
  await expect(dialog).toBeVisible();
  await expect(field(dialog, 'Référence')).toHaveValue('0341234567');
  expect(await payments(core)).toHaveLength(6);

  await dialog.getByRole('button', { name: 'Valider versement' }).click();
  await expect(message.locator('p')).toHaveText(question);
  await message.getByRole('button', { name: 'Enregistrer quand même' }).click();
  await closeRecordedMessage(page);
  const saved = await payments(core);
  expect(saved).toHaveLength(7);
  expect(saved[6]).toMatchObject({ client_name: 'Soa', amount: 8000, payment_method: 'mvola', payment_reference: '0341234567' });

  // A payment that gives no mode, as an earlier version recorded them.
  expect((await core.call('POST', `/api/rentals/${rabeId}/payment`, { amount: 1000, date: '2024-05-15', note: '' })).status).toBe(200);

  await page.getByRole('button', { name: 'Journal de caisse' }).click();
  const journal = page.getByTestId('cash-journal');
  await expect(journal.getByTestId('journal-content')).toHaveAttribute('data-from', '2024-05-15');
  await expect(journal.getByTestId('journal-method-total')).toHaveText([
    'Espèces10.000 Ar', 'MVola24.000 Ar', 'Orange Money5.000 Ar', 'Airtel Money3.000 Ar', 'Virement bancaire20.000 Ar', 'Chèque7.000 Ar', 'Non précisé1.000 Ar',
  ]);
  await expect(journal.locator('[data-testid="journal-method"]')).toHaveText([
    'Espèces', 'MVola — Réf. 0341234567', 'Orange Money — Réf. 0341234567', 'Airtel Money — Réf. AM-77',
    'Virement bancaire — Réf. VIR 2024/05', 'Chèque — Réf. 0004512', 'MVola — Réf. 0341234567', 'Non précisé',
  ]);
});
