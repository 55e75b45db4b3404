import { expect, test } from '../fixtures';
import { createDailyDossier, createOneTimeDossier, pay } from '../lib/fixtures.mjs';
import { headerTitles, openMode, summaryCards, tableRows, totalsRow } from '../lib/screen.mjs';

test('daily mode: nine columns, breakdown clause, long-term badge and totals', async ({ page, core }) => {
  await createDailyDossier(core, {
    name: 'Hery', brand: 'Tricycle', daily_rate: 5000, start_date: '2024-05-13',
    notes: 'APP_MODE=DAILY_SIMPLE|PANNE=A_LA_CHARGE_DU_CLIENT;MIN=5000;MAX=TOUS|NOTE=casque',
  });
  const late = await createDailyDossier(core, { name: 'Lova', brand: 'Moto', daily_rate: 5000, start_date: '2024-05-06' });
  await pay(core, late, 5000);
  await page.reload();
  await openMode(page, 'LOCATION JOURNALIERE SIMPLE');
  await expect(page.locator('[data-testid="rate-buttons"]')).toHaveCount(0);
  expect(await headerTitles(page)).toEqual([
    'Client & matériel', 'Date début', 'Type long terme', 'Tarif', 'Jour à payer', 'Montant à payer', 'Paiement effectué', 'Achat / panne', 'Actions',
  ]);
  await expect.poll(() => tableRows(page)).toEqual([
    { name: 'HERY TRICYCLE', status: 'status-default', dueDays: '3 j', dueAmount: '15.000 Ar', paidToday: '0 Ar', remaining: null, days: 'Sans date fin', breakdown: 'A_LA_CHARGE_DU_CLIENT;MIN=5000;MAX=TOUS' },
    { name: 'LOVA MOTO', status: 'status-red', dueDays: '8 j', dueAmount: '40.000 Ar', paidToday: '5.000 Ar', remaining: null, days: 'Sans date fin', breakdown: '—' },
  ]);
  expect(await totalsRow(page)).toEqual({
    span: 9,
    caption: 'Totaux de cette interface Contrats dans cette tranche : 2 Contrats tous les versements : 2',
    dueDays: '11 j',
    dueAmount: '55.000 Ar',
    paidToday: '5.000 Ar',
    remaining: null,
  });
  await expect(page.locator('[data-testid="totals-row"] td')).toHaveCount(7);
  expect(await summaryCards(page)).toEqual([
    'VERSEMENTS JOURNALIERS À ENCAISSER 55.000 Ar',
    'CONTRATS AFFICHÉS 2',
    'RETARD / MONTANT DÛ 11 j · 55.000 Ar',
    'RESTE GLOBAL CONTRATS Long terme',
  ]);
});

test('one-time mode: nothing due before the end date, the whole contract from it; tabs keep their dossiers', async ({ page, core }) => {
  await createOneTimeDossier(core, { name: 'Avant', brand: 'Toyota', daily_rate: 20000, start_date: '2024-05-14', end_date: '2024-05-20', contract_days: 6 });
  await createOneTimeDossier(core, { name: 'Echeance', brand: 'Nissan', daily_rate: 20000, start_date: '2024-05-10', end_date: '2024-05-15', contract_days: 5 });
  await createOneTimeDossier(core, { name: 'Tuk', brand: 'Bajaj', type: 'one_time_tuctuc', daily_rate: 15000, start_date: '2024-05-15', end_date: '2024-05-16', contract_days: 2 });
  await page.reload();
  await openMode(page, 'LOCATION SIMPLE A PAYER UNE SEULE FOIS');
  const dues = async () => (await tableRows(page)).map((row) => [row.name, row.status, row.dueDays, row.dueAmount, row.remaining]);
  await expect.poll(dues).toEqual([
    ['AVANT TOYOTA', 'status-default', '0 j', 'À la fin', '6 j 120.000 Ar'],
    ['ECHEANCE NISSAN', 'status-red', '5 j', '100.000 Ar', '5 j 100.000 Ar'],
  ]);
  expect(await summaryCards(page)).toEqual([
    'PAIEMENT UNIQUE À ENCAISSER 100.000 Ar',
    'CONTRATS AFFICHÉS 2',
    'RETARD / MONTANT DÛ 5 j · 100.000 Ar',
    'RESTE GLOBAL CONTRATS 220.000 Ar',
  ]);
  expect(await totalsRow(page)).toMatchObject({
    span: 10,
    caption: 'Totaux de cette interface Contrats dans cette tranche : 2 Contrats tous les versements : 3',
  });

  await page.getByRole('button', { name: 'TUCTUC' }).click();
  await expect.poll(async () => (await tableRows(page)).map((row) => [row.name, row.dueDays, row.dueAmount])).toEqual([['TUK BAJAJ', '0 j', 'À la fin']]);
});
