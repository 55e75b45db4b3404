import type { Locator, Page } from '@playwright/test';
import { expect, test } from '../fixtures';
import type { CoreProcess } from '../lib/coreProcess.mjs';
import { createDailyDossier, createDossier, createOneTimeDossier, pay } from '../lib/fixtures.mjs';
import { openMode } from '../lib/screen.mjs';

const SALE = 'VENTE LOCATION';
const DAILY = 'LOCATION JOURNALIERE SIMPLE';
const ONE_TIME = 'LOCATION SIMPLE A PAYER UNE SEULE FOIS';
const NOTE = 'espèces & <reçu> "signé"';

interface StoredMovement {
  id: number;
  rental_type: string;
  movement_date: string;
  type: string;
  amount: number;
}

/**
 * Payments in the three modes: a sale dossier paid on the 10th, the 14th and today, a daily and a
 * one-time dossier paid today, and a sale dossier paid today then deleted (its payment still counts).
 */
async function seedPayments(core: CoreProcess) {
  const rabe = await createDossier(core, { name: 'Rabe', brand: 'Honda', start_date: '2024-05-06', end_date: '2024-06-04' });
  await pay(core, rabe, 16000, '2024-05-10');
  await pay(core, rabe, 8000, '2024-05-14');
  await pay(core, rabe, 8000);
  const hery = await createDailyDossier(core, { name: 'Hery', brand: 'Tricycle', daily_rate: 5000, start_date: '2024-05-13' });
  await pay(core, hery, 5000);
  const soa = await createOneTimeDossier(core, { name: 'Soa', brand: 'Toyota', daily_rate: 30000, start_date: '2024-05-10', end_date: '2024-05-12', contract_days: 3 });
  await pay(core, soa, 30000);
  const gone = await createDossier(core, { name: 'Parti', brand: 'Yamaha', type: 'bicyclette', daily_rate: 4000, start_date: '2024-05-14' });
  await pay(core, gone, 4000);
  expect((await core.call('DELETE', `/api/rentals/${gone}`)).status).toBe(200);
}

/** The core's own payments of a period, summed by the mode of their rental type. */
async function coreTotals(core: CoreProcess, from: string, to: string) {
  const movements = (await core.call('GET', '/api/rental-movements')).body as StoredMovement[];
  const totals = { sale: 0, daily: 0, onetime: 0, all: 0, count: 0 };
  for (const movement of movements) {
    if (!['versement', 'paiement_capitaux'].includes(movement.type) || movement.movement_date < from || movement.movement_date > to) continue;
    const mode = movement.rental_type === 'daily_simple' ? 'daily' : movement.rental_type.startsWith('one_time_') ? 'onetime' : 'sale';
    totals[mode] += movement.amount;
    totals.all += movement.amount;
    totals.count += 1;
  }
  return totals;
}

const amount = (value: number) => `${value.toLocaleString('de-DE')} Ar`;

async function openJournal(page: Page): Promise<Locator> {
  await page.getByRole('button', { name: 'Journal de caisse' }).click();
  const dialog = page.getByTestId('cash-journal');
  await expect(dialog.getByRole('heading', { name: 'Journal de caisse' })).toBeVisible();
  return dialog;
}

/** Waits until the journal shows that period. */
async function expectPeriod(dialog: Locator, from: string, to: string) {
  await expect(dialog.getByLabel('Du', { exact: true })).toHaveValue(from);
  await expect(dialog.getByLabel('Au', { exact: true })).toHaveValue(to);
  const content = dialog.getByTestId('journal-content');
  await expect(content).toHaveAttribute('data-from', from);
  await expect(content).toHaveAttribute('data-to', to);
  await expect(content).not.toHaveAttribute('aria-busy', 'true');
}

/** The four totals tiles: each mode's amount, then the overall amount and the number of payments. */
async function tiles(dialog: Locator) {
  return dialog.getByTestId('journal-total').evaluateAll((all) =>
    all.map((tile) => [(tile as HTMLElement).dataset.mode, (tile as HTMLElement).innerText.replace(/\s+/g, ' ').trim()]),
  );
}

async function expectTotals(dialog: Locator, totals: Awaited<ReturnType<typeof coreTotals>>) {
  expect(await tiles(dialog)).toEqual([
    ['sale', `${SALE} ${amount(totals.sale)}`],
    ['daily', `${DAILY} ${amount(totals.daily)}`],
    ['onetime', `${ONE_TIME} ${amount(totals.onetime)}`],
    ['all', `TOTAL ${totals.count} versement(s) ${amount(totals.all)}`],
  ]);
}

const paymentRows = (dialog: Locator) =>
  dialog.locator('tr[data-payment-id]').evaluateAll((rows) => rows.map((row) => [...row.children].map((cell) => (cell as HTMLElement).innerText)));

/** What the chart drew, as it writes it on its canvas after each drawing. */
async function drawnBars(dialog: Locator) {
  const canvas = dialog.getByTestId('receipts-chart');
  const count = Number(await canvas.getAttribute('data-drawn-bars'));
  const days = ((await canvas.getAttribute('data-drawn-days')) ?? '').split(' ').map((entry) => entry.split('='));
  return { count, days, colour: await canvas.getAttribute('data-bar-colour') };
}

function daysBefore(date: string, days: number): string {
  return new Date(Date.parse(date) - days * 86_400_000).toISOString().slice(0, 10);
}

/** Every date from `from` to `to`. */
function datesBetween(from: string, to: string): string[] {
  const dates = [];
  for (let day = Date.parse(from); day <= Date.parse(to); day += 86_400_000) dates.push(new Date(day).toISOString().slice(0, 10));
  return dates;
}

test('the journal of today totals the payments of the three modes, those recorded through the dialog and a deleted dossier’s', async ({ page, core }) => {
  await seedPayments(core);
  await page.reload();
  await page.locator('.home-app').waitFor();
  await openMode(page, SALE);
  await page.getByRole('button', { name: '8.000 Ar / j' }).click();
  await page.locator('tr[data-dossier-id]', { hasText: 'RABE' }).getByRole('button', { name: 'Versement' }).click();
  const payment = page.getByTestId('dialog-payment');
  await payment.locator('label', { hasText: 'Montant versé' }).locator('input').fill('12000');
  await payment.locator('label', { hasText: 'Note' }).locator('input').fill(NOTE);
  await payment.getByRole('button', { name: 'Valider versement' }).click();
  await page.getByTestId('message-dialog').getByRole('button', { name: 'OK' }).click();

  const movements = (await core.call('GET', '/api/rental-movements')).body as (StoredMovement & { client_name: string; note: string })[];
  // The core marks the payments of a deleted dossier in their note.
  const goneNote = movements.find((movement) => movement.client_name === 'Parti' && movement.type === 'versement')!.note;

  const dialog = await openJournal(page);
  await expectPeriod(dialog, '2024-05-15', '2024-05-15');
  await expect(dialog.getByRole('button', { name: 'Aujourd’hui' })).toHaveAttribute('aria-pressed', 'true');
  const today = await coreTotals(core, '2024-05-15', '2024-05-15');
  expect(today).toEqual({ sale: 24000, daily: 5000, onetime: 30000, all: 59000, count: 5 });
  await expectTotals(dialog, today);

  await expect(dialog.locator('thead th')).toHaveText(['Heure', 'Client', 'Matériel', 'Mode', 'Type', 'Montant', 'Mode de paiement', 'Note']);
  await expect(dialog.getByTestId('journal-day')).toHaveText(['Mercredi 15/05/2024 · 5 versement(s) · 59.000 Ar']);
  // In the order of their ids; the core stamps every row at 10:00.
  expect(await paymentRows(dialog)).toEqual([
    // Paid through the core without a mode: "Non précisé"; through the dialog: cash unless chosen otherwise.
    ['10:00', 'RABE', 'Honda', SALE, 'Versement', '8.000 Ar', 'Non précisé', '—'],
    ['10:00', 'HERY', 'Tricycle', DAILY, 'Versement', '5.000 Ar', 'Non précisé', '—'],
    ['10:00', 'SOA', 'Toyota', ONE_TIME, 'Versement', '30.000 Ar', 'Non précisé', '—'],
    ['10:00', 'PARTI', '—', SALE, 'Versement', '4.000 Ar', 'Non précisé', goneNote.trim()],
    ['10:00', 'RABE', 'Honda', SALE, 'Versement', '12.000 Ar', 'Espèces', NOTE],
  ]);

  // One bar per day of the 30 that end today, in the theme's main colour.
  const chart = await drawnBars(dialog);
  expect(chart.count).toBe(30);
  expect(chart.days.map(([date]) => date)).toEqual(datesBetween('2024-04-16', '2024-05-15'));
  expect(chart.days.filter(([, total]) => total !== '0')).toEqual([
    ['2024-05-10', '16000'],
    ['2024-05-14', '8000'],
    ['2024-05-15', '59000'],
  ]);
  expect(chart.colour).toBe('#111827');
  await expect(dialog.getByRole('figure')).toContainText('Recettes par jour · Du 16/04/2024 au 15/05/2024');
});

test('the quick choices and the dates choose the period; the chart covers at least its last 30 days', async ({ page, core }) => {
  await seedPayments(core);
  await page.reload();
  await page.locator('.home-app').waitFor();
  await openMode(page, DAILY);
  const dialog = await openJournal(page);
  await expectPeriod(dialog, '2024-05-15', '2024-05-15');

  for (const [choice, from, to] of [
    ['Hier', '2024-05-14', '2024-05-14'],
    ['Cette semaine', '2024-05-13', '2024-05-15'],
    ['Ce mois', '2024-05-01', '2024-05-15'],
  ]) {
    await dialog.getByRole('button', { name: choice }).click();
    await expectPeriod(dialog, from, to);
    await expect(dialog.getByRole('button', { name: choice })).toHaveAttribute('aria-pressed', 'true');
    const totals = await coreTotals(core, from, to);
    await expectTotals(dialog, totals);
    await expect(dialog.locator('tr[data-payment-id]')).toHaveCount(totals.count);
    // The 30 days that end with the period.
    const chart = await drawnBars(dialog);
    expect(chart.days.map(([date]) => date)).toEqual(datesBetween(daysBefore(to, 29), to));
  }
  await expect(dialog.getByTestId('journal-day')).toHaveText([
    'Vendredi 10/05/2024 · 1 versement(s) · 16.000 Ar',
    'Mardi 14/05/2024 · 1 versement(s) · 8.000 Ar',
    'Mercredi 15/05/2024 · 4 versement(s) · 47.000 Ar',
  ]);
  // Recorded on the 15th for the 10th: the hour of the 10th is not known.
  expect((await paymentRows(dialog))[0]).toEqual(['—', 'RABE', 'Honda', SALE, 'Versement', '16.000 Ar', 'Non précisé', '—']);

  // A period of 30 days or more is charted day by day over its own length.
  await dialog.getByLabel('Du', { exact: true }).fill('2024-04-01');
  await expectPeriod(dialog, '2024-04-01', '2024-05-15');
  await expect(dialog.getByRole('button', { pressed: true })).toHaveCount(0);
  const long = await drawnBars(dialog);
  expect(long.count).toBe(45);
  expect(long.days.map(([date]) => date)).toEqual(datesBetween('2024-04-01', '2024-05-15'));
  expect(long.colour).toBe('#5b21b6');

  // A period that ends before it starts is not read.
  await dialog.getByLabel('Du', { exact: true }).fill('2024-05-16');
  await expect(dialog.getByRole('alert')).toHaveText('Période invalide : la fin précède le début.');
  await expect(dialog.getByTestId('journal-content')).toHaveCount(0);
  await expect(dialog.getByTestId('journal-csv')).toBeDisabled();
  await dialog.getByRole('button', { name: 'Aujourd’hui' }).click();
  await expectPeriod(dialog, '2024-05-15', '2024-05-15');
  await expect(dialog.getByRole('alert')).toHaveCount(0);

  await dialog.getByRole('button', { name: 'Fermer' }).click();
  await expect(dialog).toHaveCount(0);
});

test('a period without payments shows zero totals and flat bars', async ({ page, core }) => {
  await seedPayments(core);
  await page.reload();
  await page.locator('.home-app').waitFor();
  await openMode(page, ONE_TIME);
  const dialog = await openJournal(page);
  await dialog.getByLabel('Du', { exact: true }).fill('2024-03-01');
  await dialog.getByLabel('Au', { exact: true }).fill('2024-03-03');
  await expectPeriod(dialog, '2024-03-01', '2024-03-03');
  await expectTotals(dialog, { sale: 0, daily: 0, onetime: 0, all: 0, count: 0 });
  await expect(dialog.getByTestId('journal-table').locator('tbody')).toHaveText('Aucun versement sur cette période.');
  const chart = await drawnBars(dialog);
  expect(chart.count).toBe(30);
  expect(chart.days.every(([, total]) => total === '0')).toBe(true);
  expect(chart.days.at(-1)![0]).toBe('2024-03-03');
  expect(chart.colour).toBe('#1d4ed8');
});

test('a refused read of the report and an answer the page cannot use are told in the message dialog', async ({ page, core }) => {
  await seedPayments(core);
  await page.reload();
  await page.locator('.home-app').waitFor();
  await openMode(page, SALE);
  // The core's answers to the report are replaced, the rest goes through.
  await page.evaluate(() => {
    const host = window as unknown as { voraDesktop: { dataRequest: (request: { path: string }) => Promise<unknown> }; __reportAnswer: unknown };
    const real = host.voraDesktop.dataRequest.bind(host.voraDesktop);
    host.__reportAnswer = { status: 500, body: { error: 'Base de données verrouillée.' } };
    host.voraDesktop.dataRequest = async (request) => (request.path.includes('/reports/cash') ? host.__reportAnswer : real(request));
  });
  const dialog = await openJournal(page);
  const message = page.getByTestId('message-dialog');
  await expect(message.locator('p')).toHaveText('Base de données verrouillée.');
  await message.getByRole('button', { name: 'OK' }).click();
  await expect(message).toHaveCount(0);
  await expect(dialog.getByTestId('journal-content')).toHaveCount(0);

  await page.evaluate(() => {
    (window as unknown as { __reportAnswer: unknown }).__reportAnswer = { status: 200, body: { count: 'beaucoup', payments: {} } };
  });
  await dialog.getByRole('button', { name: 'Hier' }).click();
  await expect(message.locator('p')).toHaveText('Réponse inattendue : le journal de caisse ne peut pas être affiché.');
  await message.getByRole('button', { name: 'OK' }).click();
  await expect(dialog.getByTestId('journal-content')).toHaveCount(0);

  await page.evaluate(() => {
    (window as unknown as { __reportAnswer: unknown }).__reportAnswer = { status: 400, body: { error: 'Paramètre from invalide.' } };
  });
  await dialog.getByRole('button', { name: 'Ce mois' }).click();
  await expect(message.locator('p')).toHaveText('Paramètre from invalide.');
  await message.getByRole('button', { name: 'OK' }).click();
  await expect(message).toHaveCount(0);
  await expect(dialog.getByRole('heading', { name: 'Journal de caisse' })).toBeVisible();
});
