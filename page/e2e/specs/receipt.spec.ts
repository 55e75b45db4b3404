import type { Locator, Page } from '@playwright/test';
import { expect, test } from '../fixtures';
import type { CoreProcess } from '../lib/coreProcess.mjs';
import { createDailyDossier, createDossier, pay, writeSetting } from '../lib/fixtures.mjs';
import { openMode } from '../lib/screen.mjs';
import { printedFrom, printsOf, watchPrintedWindows, writtenInto } from '../lib/printedWindows';

interface StoredMovement {
  id: number;
  rental_id: number | null;
  type: string;
  amount: number;
  remaining_days: number;
  remaining_amount: number;
  note: string;
}

const MARKUP = 'Casque <b>rouge</b> & "gilet" l’avance d\'hier';
const MARKUP_ESCAPED = 'Casque &lt;b&gt;rouge&lt;/b&gt; &amp; &quot;gilet&quot; l’avance d\'hier';

/** The receipt's "label … value" lines. */
function receiptRows(popup: Page) {
  return popup.locator('.row').evaluateAll((rows) =>
    rows.map((row) => [(row.querySelector('.label') as HTMLElement).innerText, (row.querySelector('.value') as HTMLElement).innerText]),
  );
}

async function movements(core: CoreProcess): Promise<StoredMovement[]> {
  return (await core.call('GET', '/api/rental-movements')).body as StoredMovement[];
}

async function showHistory(page: Page) {
  await page.getByRole('button', { name: 'Historique', exact: true }).click();
  const panel = page.getByTestId('history-panel');
  await panel.waitFor();
  return panel;
}

const historyRow = (panel: Locator, id: number) => panel.locator(`tr[data-movement-id="${id}"]`);

test('a payment recorded through the dialog prints its receipt: agency, number, payment, what remains, the note escaped', async ({ page, core }) => {
  for (const [key, value] of [
    ['agency_raison_sociale', 'VORA & Fils <Location>'],
    ['agency_telephone', '034 00 000 00'],
    ['agency_nif', '4001234567'],
  ]) {
    await writeSetting(core, key, value);
  }
  const id = await createDossier(core, { name: 'Rabe', brand: 'Honda Wave', start_date: '2024-05-06', end_date: '2024-06-04' });
  await page.reload();
  await page.locator('.home-app').waitFor();
  await openMode(page, 'VENTE LOCATION');
  await page.getByRole('button', { name: '8.000 Ar / j' }).click();
  await page.locator('tr[data-dossier-id]', { hasText: 'RABE' }).getByRole('button', { name: 'Versement' }).click();
  const dialog = page.getByTestId('dialog-payment');
  await dialog.locator('label', { hasText: 'Montant versé' }).locator('input').fill('12500');
  await dialog.locator('label', { hasText: 'Note' }).locator('input').fill(MARKUP);
  await dialog.locator('label', { hasText: 'Mode de paiement' }).locator('select').selectOption({ label: 'MVola' });
  await dialog.locator('label', { hasText: 'Référence' }).locator('input').fill(' 0123456789 ');
  await dialog.getByRole('button', { name: 'Valider versement' }).click();
  await page.getByTestId('message-dialog').getByRole('button', { name: 'OK' }).click();

  const stored = (await movements(core)).filter((movement) => movement.rental_id === id);
  const payment = stored.find((movement) => movement.type === 'versement')!;
  const creation = stored.find((movement) => movement.type === 'creation')!;
  expect(payment).toMatchObject({ amount: 12500, note: MARKUP, payment_method: 'mvola', payment_reference: '0123456789' });

  const panel = await showHistory(page);
  await watchPrintedWindows(page);
  // Only payment rows offer a receipt; the row's cells keep their texts.
  await expect(historyRow(panel, creation.id).getByRole('button', { name: 'Reçu' })).toHaveCount(0);
  await expect(historyRow(panel, payment.id).locator('td').first()).toHaveText('', { useInnerText: true });
  const popup = await printedFrom(page, () => historyRow(panel, payment.id).getByRole('button', { name: 'Reçu' }).click());

  await expect(popup).toHaveTitle('Reçu de paiement');
  await expect(popup.locator('.agency')).toHaveText(
    'VORA & Fils <Location> Tél : 034 00 000 00 Email : — Adresse : — NIF : 4001234567 · STAT : —',
    { useInnerText: true },
  );
  await expect(popup.locator('h1')).toHaveText('REÇU DE PAIEMENT');
  await expect(popup.locator('.number')).toHaveText(`N° ${payment.id}`);
  expect(await receiptRows(popup)).toEqual([
    ['Date', '15/05/2024'],
    ['Enregistré le', '15/05/2024 à 10:00'],
    ['Client', 'Rabe'],
    ['Matériel', 'Honda Wave'],
    ['Type', 'VENTE LOCATION'],
    ['Opération', 'Versement'],
    ['Reste', `${payment.remaining_days} jour(s) — ${payment.remaining_amount.toLocaleString('de-DE')} Ar`],
  ]);
  expect(payment.remaining_days).toBeGreaterThan(0);
  await expect(popup.locator('.amount')).toHaveText('Montant versé 12.500 Ar', { useInnerText: true });
  await expect(popup.locator('.means')).toHaveText('Mode : MVola — Réf. 0123456789');
  await expect(popup.locator('.note')).toHaveText(`Note : ${MARKUP}`);
  await expect(popup.locator('.sign')).toHaveText('Fait le 15/05/2024 Signature', { useInnerText: true });

  // Written as text: the markup of the values makes no element.
  await expect(popup.locator('b')).toHaveText(['VORA & Fils <Location>', '12.500 Ar']);
  await expect(popup.locator('script')).toHaveCount(0);
  const written = await writtenInto(popup);
  expect(written).toHaveLength(1);
  expect(written[0]).toContain(`<span class="label">Note :</span> ${MARKUP_ESCAPED}</div>`);
  expect(written[0]).toContain('<b>VORA &amp; Fils &lt;Location&gt;</b>');

  // A receipt printer's roll: one page 80 mm wide and as long as the receipt, in a narrow column that also sits centred on a sheet.
  const pageRules = await popup.evaluate(() =>
    [...document.styleSheets, ...document.adoptedStyleSheets].flatMap((sheet) => [...sheet.cssRules]).filter((rule) => rule instanceof CSSPageRule).map((rule) => rule.cssText),
  );
  expect(pageRules).toEqual(['@page { margin: 4mm; }', expect.stringMatching(/^@page \{ size: 80mm \d+mm; \}$/)]);
  const bodyWidth = await popup.locator('body').evaluate((body) => body.getBoundingClientRect().width);
  expect(bodyWidth).toBeCloseTo((72 * 96) / 25.4, 0);
  const pdf = (await popup.pdf({ preferCSSPageSize: true })).toString('latin1');
  const mediaBoxes = [...pdf.matchAll(/\/MediaBox \[0 0 ([\d.]+) ([\d.]+)\]/g)].map((box) => [Number(box[1]), Number(box[2])]);
  expect(mediaBoxes).toHaveLength(1);
  // 80 mm are 226.77 points; the receipt is a little longer than it is wide.
  expect(mediaBoxes[0][0]).toBeCloseTo(226.77, 0);
  expect(mediaBoxes[0][1]).toBeGreaterThan(226.77);
  expect(mediaBoxes[0][1]).toBeLessThan(226.77 * 3);

  const printButton = popup.getByRole('button', { name: 'Imprimer / Enregistrer en PDF' });
  await printButton.click();
  await expect.poll(() => printsOf(popup)).toBe(2);
  await popup.emulateMedia({ media: 'print' });
  await expect(printButton).toBeHidden();
});

test('a daily payment prints "Long terme"; the payment of a deleted dossier prints "—" for its vehicle', async ({ page, core }) => {
  const daily = await createDailyDossier(core, { name: 'Hery', brand: 'Tricycle', daily_rate: 5000, start_date: '2024-05-13' });
  await pay(core, daily, 5000, '2024-05-14');
  const gone = await createDossier(core, { name: 'Parti', brand: 'Yamaha', start_date: '2024-05-06' });
  await pay(core, gone, 8000, '2024-05-07');
  expect((await core.call('DELETE', `/api/rentals/${gone}`)).status).toBe(200);
  const all = await movements(core);
  const dailyPayment = all.find((movement) => movement.rental_id === daily && movement.type === 'versement')!;
  const gonePayment = all.find((movement) => movement.amount === 8000 && movement.type === 'versement')!;
  await page.reload();
  await page.locator('.home-app').waitFor();

  await openMode(page, 'LOCATION JOURNALIERE SIMPLE');
  let panel = await showHistory(page);
  await watchPrintedWindows(page);
  let popup = await printedFrom(page, () => historyRow(panel, dailyPayment.id).getByRole('button', { name: 'Reçu' }).click());
  expect(Object.fromEntries(await receiptRows(popup))).toMatchObject({
    Date: '14/05/2024',
    Client: 'Hery',
    Matériel: 'Tricycle',
    Type: 'LOCATION JOURNALIERE SIMPLE',
    Reste: 'Long terme',
  });
  await expect(popup.locator('.agency b')).toHaveText('AGENCE / INDIVIDUEL DE LOCATION');

  await page.getByRole('button', { name: 'Retour à l’accueil' }).click();
  await openMode(page, 'VENTE LOCATION');
  panel = await showHistory(page);
  popup = await printedFrom(page, () => historyRow(panel, gonePayment.id).getByRole('button', { name: 'Reçu' }).click());
  expect(Object.fromEntries(await receiptRows(popup))).toMatchObject({ Date: '07/05/2024', Client: 'Parti', Matériel: '—', Opération: 'Versement' });
  await expect(popup.locator('.amount')).toHaveText('Montant versé 8.000 Ar', { useInnerText: true });
});
