import type { Page } from '@playwright/test';
import { expect, test } from '../fixtures';
import type { CoreProcess } from '../lib/coreProcess.mjs';
import { createClient, createDailyDossier, createDossier, createOneTimeDossier, pay, writeSetting } from '../lib/fixtures.mjs';
import { openMode } from '../lib/screen.mjs';
import { printedFrom, printsOf, watchPrintedWindows, writtenInto } from '../lib/printedWindows';

async function seeded<T>(page: Page, seed: () => Promise<T>): Promise<T> {
  const result = await seed();
  await page.reload();
  await page.locator('.home-app').waitFor();
  return result;
}

const MARKUP = 'Casque <b>rouge</b> & "gilet" l’avance d\'hier';
const MARKUP_ESCAPED = 'Casque &lt;b&gt;rouge&lt;/b&gt; &amp; &quot;gilet&quot; l’avance d\'hier';

async function seedAgency(core: CoreProcess) {
  for (const [key, value] of [
    ['agency_raison_sociale', 'VORA & Fils <Location>'],
    ['agency_nom', 'RAKOTO'],
    ['agency_prenoms', 'Jean'],
    ['agency_telephone', '034 00 000 00'],
    ['agency_adresse', 'Lot IVG 12 Antananarivo'],
    ['agency_nif', '4001234567'],
  ]) {
    await writeSetting(core, key, value);
  }
}

/** A 30-day moto contract at 8000 from Monday 6 May, with its client, a payment on its first day and one on the 10th. */
async function seedOpenDossier(core: CoreProcess) {
  await seedAgency(core);
  const clientId = await createClient(core, { nom: 'RABE', prenoms: 'Koto', cin: '101234567890', phone: '034 11 222 33', address: 'Antsirabe' });
  const id = await createDossier(core, {
    client_id: clientId,
    name: 'Rabe "Koto" & <Fils>',
    brand: 'Honda Wave',
    start_date: '2024-05-06',
    end_date: '2024-06-04',
    notes: MARKUP,
  });
  const payment = (amount: number, date: string, note: string) => core.call('POST', `/api/rentals/${id}/payment`, { amount, date, note });
  await payment(12500.4, '2024-05-10', MARKUP);
  await payment(999, '2024-05-06', 'espèces');
  return id;
}

/** Closes a dossier by paying what remains of it. */
async function closeByPaying(core: CoreProcess, id: number, remaining: number) {
  await pay(core, id, remaining);
  const listed = await core.call('GET', '/api/rentals');
  const dossier = (listed.body as { id: number; is_completed: number }[]).find((d) => d.id === id);
  if (dossier?.is_completed !== 1) throw new Error(`dossier ${id} resté ouvert`);
}

test('the summary of a dossier of the table: agency, client, contract, situation and history, escaped and printed', async ({ page, core }) => {
  await seeded(page, () => seedOpenDossier(core));
  await openMode(page, 'VENTE LOCATION');
  await page.getByRole('button', { name: '8.000 Ar / j' }).click();
  await watchPrintedWindows(page);
  const row = page.locator('tr[data-dossier-id]', { hasText: 'HONDA WAVE' });
  const popup = await printedFrom(page, () => row.getByRole('button', { name: 'PDF' }).click());

  await expect(popup).toHaveTitle('Résumé PDF location');
  await expect(popup.locator('h1')).toHaveText('RÉSUMÉ DE SITUATION CLIENT LOCATION');
  await expect(popup.locator('.box')).toHaveText(
    [
      'VORA & Fils <Location> Téléphone : 034 00 000 00 · Email : — Adresse : Lot IVG 12 Antananarivo NIF : 4001234567 · STAT : —',
      'Client Rabe "Koto" & <Fils> CIN : 101234567890 Téléphone : 034 11 222 33 Adresse : Antsirabe',
      'Contrat Type : VENTE LOCATION Matériel : Honda Wave Date début : 06/05/2024 Date fin : 04/06/2024 Jours contrat : 30 Tarif : 8.000 Ar',
      `Situation Total versé : 13.499 Ar Reste client : 29 jour(s) — 226.501 Ar Statut : EN COURS Notes : ${MARKUP}`,
    ],
    { useInnerText: true },
  );
  await expect(popup.locator('h2')).toHaveText('Historique des versements et mouvements');
  const cells = (row: string) => popup.locator(row).evaluateAll((rows) => rows.map((r) => [...r.children].map((cell) => (cell as HTMLElement).innerText)));
  expect(await cells('thead tr')).toEqual([['Date', 'Type', 'Montant', 'Jours', 'Reste jours', 'Reste montant', 'Note']]);
  const history = await cells('tbody tr');
  // Same day: the creation (first id) before the payment entered later.
  expect(history.map((cells) => cells.slice(0, 3))).toEqual([
    ['06/05/2024', 'creation', '0 Ar'],
    ['06/05/2024', 'versement', '999 Ar'],
    ['10/05/2024', 'versement', '12.500 Ar'],
  ]);
  expect(history[2][6]).toBe(MARKUP);
  await expect(popup.locator('.sign')).toHaveText('Fait le 15/05/2024 Signature', { useInnerText: true });

  // Written as text: the markup of the values makes no element.
  await expect(popup.locator('b')).toHaveText(['VORA & Fils <Location>', 'Client', 'Contrat', 'Situation']);
  await expect(popup.locator('script')).toHaveCount(0);
  const written = await writtenInto(popup);
  expect(written).toHaveLength(1);
  expect(written[0]).toContain(`Notes : ${MARKUP_ESCAPED}`);
  expect(written[0]).toContain(`<td>${MARKUP_ESCAPED}</td>`);
  expect(written[0]).toContain('<b>VORA &amp; Fils &lt;Location&gt;</b>');
  expect(written[0]).toContain('<br>Rabe &quot;Koto&quot; &amp; &lt;Fils&gt;<br>');

  // Its own stylesheet applies even under the page's content policy.
  await expect(popup.locator('h1')).toHaveCSS('font-size', '22px');
  await expect(popup.locator('th').first()).toHaveCSS('background-color', 'rgb(238, 238, 238)');

  const printButton = popup.getByRole('button', { name: 'Imprimer / Enregistrer en PDF' });
  await printButton.click();
  await expect.poll(() => printsOf(popup)).toBe(2);
  await popup.emulateMedia({ media: 'print' });
  await expect(printButton).toBeHidden();

  // Each press opens a window of its own.
  const second = await printedFrom(page, () => row.getByRole('button', { name: 'PDF' }).click());
  expect(second).not.toBe(popup);
  await expect(second.locator('.box').nth(3)).toContainText('Statut : EN COURS');
});

test('the closed-contracts panel lists the closed dossiers of the mode and prints their summaries', async ({ page, core }) => {
  await seeded(page, async () => {
    const moto = await createDossier(core, { name: 'Rasoa', brand: 'Yamaha', start_date: '2024-05-01', end_date: '2024-05-30', contract_days: 30 });
    await closeByPaying(core, moto, 240000);
    await createDossier(core, { name: 'Encore Ouvert', brand: 'Kymco' });
    const bike = await createDossier(core, { name: 'Velo Mamy', brand: 'VTT', type: 'bicyclette', daily_rate: 4000, start_date: '2024-05-10', end_date: '2024-05-14', contract_days: 5 });
    await closeByPaying(core, bike, 20000);
    const car = await createOneTimeDossier(core, { name: 'Voiture Close', brand: 'Toyota', daily_rate: 20000, start_date: '2024-05-10', end_date: '2024-05-14', contract_days: 5 });
    await closeByPaying(core, car, 100000);
    await createDailyDossier(core, { name: 'Journalier', brand: 'Tricycle' });
  });
  await openMode(page, 'VENTE LOCATION');
  await watchPrintedWindows(page);
  await page.getByRole('button', { name: 'Clôturés' }).click();
  const panel = page.getByTestId('closed-panel');
  await expect(panel.locator('h2')).toHaveText('Contrats clôturés — Résumé PDF');
  // Both tabs of the mode, in the order of the dossier list (latest first); open dossiers and other modes left out.
  await expect(panel.locator('li')).toHaveText(['VELO MAMY VTT · 10/05/2024 → 14/05/2024 Résumé PDF', 'RASOA Yamaha · 01/05/2024 → 30/05/2024 Résumé PDF'], {
    useInnerText: true,
  });

  const popup = await printedFrom(page, () => panel.locator('li', { hasText: 'Rasoa' }).getByRole('button', { name: 'Résumé PDF' }).click());
  await expect(popup.locator('.box').nth(3)).toHaveText('Situation Total versé : 240.000 Ar Reste client : 0 jour(s) — 0 Ar Statut : CLÔTURÉ Notes : —', {
    useInnerText: true,
  });
  await expect(popup.locator('.box').nth(1)).toHaveText('Client Rasoa CIN : — Téléphone : — Adresse : —', { useInnerText: true });

  await page.getByRole('button', { name: 'Retour à l’accueil' }).click();
  await openMode(page, 'LOCATION SIMPLE A PAYER UNE SEULE FOIS');
  await page.getByRole('button', { name: 'Clôturés' }).click();
  await expect(panel.locator('li')).toHaveText(['VOITURE CLOSE Toyota · 10/05/2024 → 14/05/2024 Résumé PDF'], { useInnerText: true });
  const car = await printedFrom(page, () => panel.getByRole('button', { name: 'Résumé PDF' }).click());
  await expect(car.locator('.box').nth(2)).toContainText('Type : LOCATION SIMPLE A PAYER UNE SEULE FOIS');

  await page.getByRole('button', { name: 'Retour à l’accueil' }).click();
  await openMode(page, 'LOCATION JOURNALIERE SIMPLE');
  await page.getByRole('button', { name: 'Clôturés' }).click();
  await expect(panel).toContainText('Aucun contrat clôturé dans cette interface.');
  await expect(panel.locator('li')).toHaveCount(0);
});

test('a daily dossier prints "—" for its end date', async ({ page, core }) => {
  await seeded(page, () => createDailyDossier(core, { name: 'Hery', brand: 'Tricycle', daily_rate: 5000, start_date: '2024-05-13' }));
  await openMode(page, 'LOCATION JOURNALIERE SIMPLE');
  await watchPrintedWindows(page);
  const popup = await printedFrom(page, () => page.locator('tr[data-dossier-id]', { hasText: 'HERY' }).getByRole('button', { name: 'PDF' }).click());
  const lines = async (box: number) => (await popup.locator('.box').nth(box).innerText()).split('\n');
  expect((await lines(0))[0]).toBe('AGENCE / INDIVIDUEL DE LOCATION');
  expect(await lines(2)).toEqual(expect.arrayContaining(['Date début : 13/05/2024', 'Date fin : —']));
  await expect(popup.locator('tbody tr')).toHaveCount(1);
});

test('a window that cannot be opened gives its message and nothing else', async ({ page, core, context }) => {
  await seeded(page, () => createDossier(core, { name: 'Rasoa', start_date: '2024-05-15' }));
  await openMode(page, 'VENTE LOCATION');
  await page.getByRole('button', { name: '8.000 Ar / j' }).click();
  await page.evaluate(() => {
    window.open = () => null;
  });
  await page.locator('tr[data-dossier-id]', { hasText: 'RASOA' }).getByRole('button', { name: 'PDF' }).click();
  const message = page.getByTestId('message-dialog');
  await expect(message.locator('p')).toHaveText('Impossible d’ouvrir la fenêtre PDF. Autorisez les fenêtres pop-up pour cette application.');
  expect(context.pages()).toHaveLength(1);
  await message.getByRole('button', { name: 'OK' }).click();
  await expect(message).toHaveCount(0);
  await expect(page.locator('tr[data-dossier-id]')).toHaveCount(1);
});
