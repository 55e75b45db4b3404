import type { Download, Page } from '@playwright/test';
import Papa from 'papaparse';
import { readFile } from 'node:fs/promises';
import { expect, test } from '../fixtures';
import type { CoreProcess } from '../lib/coreProcess.mjs';
import { createDailyDossier, createDossier, createOneTimeDossier, pay } from '../lib/fixtures.mjs';
import { openMode, tableRows } from '../lib/screen.mjs';

const BOM = [0xef, 0xbb, 0xbf];

/** The web view's save-file dialog, replaced for the test: none, or one that keeps the bytes written. */
async function useSavePicker(page: Page, kind: 'none' | 'recording') {
  await page.evaluate((kind) => {
    const host = window as unknown as Record<string, unknown> & { __picker: { asked: unknown[]; written: number[][]; types: string[] } };
    host.__picker = { asked: [], written: [], types: [] };
    if (kind === 'none') {
      host.showSaveFilePicker = undefined;
      return;
    }
    host.showSaveFilePicker = async (options: unknown) => {
      host.__picker.asked.push(options);
      return {
        createWritable: async () => ({
          write: async (data: Blob) => {
            host.__picker.written.push([...new Uint8Array(await data.arrayBuffer())]);
            host.__picker.types.push(data.type);
          },
          close: async () => undefined,
        }),
      };
    };
  }, kind);
}

const pickerRecord = (page: Page) => page.evaluate(() => (window as unknown as { __picker: { asked: unknown[]; written: number[][]; types: string[] } }).__picker);

/** A CSV file's bytes checked for its form (byte-order mark, CRLF after every line), then its cells as parsed back. */
function parseCsv(bytes: Uint8Array): { text: string; rows: string[][] } {
  expect([...bytes.subarray(0, 3)]).toEqual(BOM);
  const text = new TextDecoder('utf-8', { ignoreBOM: true }).decode(bytes).slice(1);
  expect(text.endsWith('\r\n')).toBe(true);
  // Outside quoted cells, every line break is a CRLF.
  expect(text.replace(/"(?:[^"]|"")*"/g, '').replace(/\r\n/g, '')).not.toMatch(/[\r\n]/);
  const parsed = Papa.parse<string[]>(text, { delimiter: ';', newline: '\r\n', skipEmptyLines: true });
  expect(parsed.errors).toEqual([]);
  return { text, rows: parsed.data };
}

async function downloadedCsv(download: Download) {
  return parseCsv(new Uint8Array(await readFile(await download.path())));
}

const amount = (text: string) => `${Number(text).toLocaleString('de-DE')} Ar`;

async function seedSaleDossiers(core: CoreProcess) {
  const rabe = await createDossier(core, { name: 'Rabe; "Koto"', brand: 'Honda Wave', start_date: '2024-05-06', end_date: '2024-06-04', contract_days: 30 });
  await pay(core, rabe, 16000, '2024-05-06');
  await pay(core, rabe, 8000);
  await createDossier(core, { name: '=HYPERLINK("http://x")', brand: '@Yamaha', start_date: '2024-05-10', end_date: '2024-05-19', contract_days: 10 });
  const lova = await createDossier(core, { name: '-Lova', brand: '+Kymco', start_date: '2024-05-14', end_date: '2024-05-23', contract_days: 10 });
  await pay(core, lova, 24000, '2024-05-14');
}

test('the dossier table downloads as a CSV file of what it shows, quoted and guarded', async ({ page, core }) => {
  await seedSaleDossiers(core);
  await page.reload();
  await page.locator('.home-app').waitFor();
  await openMode(page, 'VENTE LOCATION');
  await page.getByRole('button', { name: '8.000 Ar / j' }).click();
  await useSavePicker(page, 'none');

  const downloading = page.waitForEvent('download');
  await page.getByTestId('dossiers-csv').click();
  const download = await downloading;
  expect(download.suggestedFilename()).toBe('DOSSIERS_sale_2024-05-15.csv');
  const { text, rows } = await downloadedCsv(download);

  // Separators and quotes quoted as RFC 4180 has them; texts that would start a formula guarded by an apostrophe.
  expect(text).toContain('"Rabe; ""Koto"""');
  expect(text).toContain(`"'=HYPERLINK(""http://x"")";"'@Yamaha"`);
  expect(text).toContain(`"'-Lova";"'+Kymco"`);
  expect(rows[0]).toEqual([
    'Client', 'Matériel', 'Date début', 'Date fin', 'Jours contrat', 'Tarif', 'Jour à payer', 'Montant à payer', 'Avance', 'Paiement effectué', 'Reste client jours', 'Reste client montant',
  ]);

  // One line per row of the table, in its order, with the figures it shows; the totals line last.
  const shown = await tableRows(page);
  const lines = rows.slice(1, -1);
  expect(lines.map((line) => line.slice(0, 2)).sort()).toEqual([
    ["'-Lova", "'+Kymco"],
    ["'=HYPERLINK(\"http://x\")", "'@Yamaha"],
    ['Rabe; "Koto"', 'Honda Wave'],
  ]);
  lines.forEach((line, index) => {
    const row = shown[index];
    expect(row.name).toBe(`${line[0].replace(/^'/, '')} ${line[1].replace(/^'/, '')}`.toUpperCase());
    expect(row.paidToday).toBe(amount(line[9]));
    if (line[8] === '0') expect([row.dueDays, row.dueAmount]).toEqual([`${line[6]} j`, amount(line[7])]);
    else expect([row.dueDays, row.dueAmount, line[6], line[7]]).toEqual([expect.stringMatching(/^\+/), `+${amount(line[8])}`, '0', '0']);
    expect(row.remaining).toBe(`${line[10]} j ${amount(line[11])}`);
    // Numbers are written bare, never guarded.
    for (const figure of [line[4], line[5], line[6], line[7], line[9], line[10], line[11]]) expect(figure).toMatch(/^-?\d+$/);
  });
  const rabe = lines.find((line) => line[1] === 'Honda Wave')!;
  expect(rabe.slice(2, 6)).toEqual(['06/05/2024', '04/06/2024', '30', '8000']);
  expect(rabe.slice(9, 12)).toEqual(['8000', '27', '216000']);
  // Paid a day ahead: the advance has its own column.
  const lova = lines.find((line) => line[1] === "'+Kymco")!;
  expect(lova.slice(6, 10)).toEqual(['0', '0', '8000', '0']);
  const totals = rows.at(-1)!;
  expect(totals[0]).toBe('Totaux');
  expect(Number(totals[9])).toBe(lines.reduce((sum, line) => sum + Number(line[9]), 0));
  expect(Number(totals[11])).toBe(lines.reduce((sum, line) => sum + Number(line[11]), 0));
  await expect(page.getByTestId('message-dialog')).toHaveCount(0);
});

test('through the save-file dialog the CSV file is written as a CSV file and announced', async ({ page, core }) => {
  await createDailyDossier(core, { name: 'Hery', brand: 'Tricycle', daily_rate: 5000, start_date: '2024-05-13', notes: 'APP_MODE=DAILY_SIMPLE|PANNE=pneu crevé; roue' });
  await createOneTimeDossier(core, { name: 'Soa', brand: 'Toyota', daily_rate: 30000, start_date: '2024-05-10', end_date: '2024-05-20', contract_days: 11 });
  await page.reload();
  await page.locator('.home-app').waitFor();
  await openMode(page, 'LOCATION JOURNALIERE SIMPLE');
  await useSavePicker(page, 'recording');

  await page.getByTestId('dossiers-csv').click();
  const message = page.getByTestId('message-dialog');
  await expect(message.locator('p')).toHaveText('Fichier CSV enregistré avec succès.');
  const record = await pickerRecord(page);
  expect(record.asked).toEqual([{ suggestedName: 'DOSSIERS_daily_2024-05-15.csv', types: [{ description: 'Fichier CSV', accept: { 'text/csv': ['.csv'] } }] }]);
  expect(record.types).toEqual(['text/csv']);
  const { rows } = parseCsv(new Uint8Array(record.written[0]));
  expect(rows).toEqual([
    ['Client', 'Matériel', 'Date début', 'Type long terme', 'Tarif', 'Jour à payer', 'Montant à payer', 'Avance', 'Paiement effectué', 'Achat / panne'],
    ['Hery', 'Tricycle', '13/05/2024', 'Sans date fin', '5000', expect.stringMatching(/^\d+$/), expect.stringMatching(/^\d+$/), '0', '0', 'pneu crevé; roue'],
    ['Totaux', '', '', '', '', expect.stringMatching(/^\d+$/), expect.stringMatching(/^\d+$/), '', '0', ''],
  ]);
  const shown = await tableRows(page);
  expect(shown).toMatchObject([{ name: 'HERY TRICYCLE', dueDays: `${rows[1][5]} j`, dueAmount: amount(rows[1][6]) }]);
  await message.getByRole('button', { name: 'OK' }).click();

  // A one-time contract before its end owes nothing yet: "À la fin", as the table says.
  await page.getByRole('button', { name: 'Retour à l’accueil' }).click();
  await openMode(page, 'LOCATION SIMPLE A PAYER UNE SEULE FOIS');
  await useSavePicker(page, 'recording');
  await page.getByTestId('dossiers-csv').click();
  await expect(message.locator('p')).toHaveText('Fichier CSV enregistré avec succès.');
  const oneTime = await pickerRecord(page);
  expect(oneTime.asked).toMatchObject([{ suggestedName: 'DOSSIERS_onetime_2024-05-15.csv' }]);
  expect(parseCsv(new Uint8Array(oneTime.written[0])).rows[1].slice(0, 9)).toEqual(['Soa', 'Toyota', '10/05/2024', '20/05/2024', '11', '30000', '0', 'À la fin', '0']);
});

test('the cash journal of the period downloads as a CSV file, parsed back line for line', async ({ page, core }) => {
  const rabe = await createDossier(core, { name: 'Rabe; "Koto"', brand: 'Honda', start_date: '2024-05-06', end_date: '2024-06-04' });
  await core.call('POST', `/api/rentals/${rabe}/payment`, { amount: 8000, date: '2024-05-14', note: '=1+1', payment_method: 'mvola', payment_reference: 'MV-1' });
  await core.call('POST', `/api/rentals/${rabe}/payment`, { amount: 12000.6, date: '2024-05-15', note: 'ligne 1\nligne 2' });
  const hery = await createDailyDossier(core, { name: '@Hery', brand: 'Tricycle', daily_rate: 5000, start_date: '2024-05-13' });
  await core.call('POST', `/api/rentals/${hery}/payment`, { amount: 5000, date: '2024-05-15', note: '-remise' });
  const soa = await createOneTimeDossier(core, { name: 'Soa', brand: 'Toyota', daily_rate: 30000, start_date: '2024-05-10', end_date: '2024-05-12', contract_days: 3 });
  await pay(core, soa, 30000, '2024-05-13');
  await page.reload();
  await page.locator('.home-app').waitFor();
  await openMode(page, 'VENTE LOCATION');
  await useSavePicker(page, 'none');
  await page.getByRole('button', { name: 'Journal de caisse' }).click();
  const dialog = page.getByTestId('cash-journal');
  await dialog.getByRole('button', { name: 'Cette semaine' }).click();
  await expect(dialog.getByTestId('journal-content')).toHaveAttribute('data-from', '2024-05-13');
  await expect(dialog.getByTestId('journal-content')).not.toHaveAttribute('aria-busy', 'true');

  const downloading = page.waitForEvent('download');
  await dialog.getByTestId('journal-csv').click();
  const download = await downloading;
  expect(download.suggestedFilename()).toBe('JOURNAL_CAISSE_2024-05-13_2024-05-15.csv');
  const { text, rows } = await downloadedCsv(download);

  expect(text).toContain(`"'=1+1"`);
  expect(text).toContain('"ligne 1\nligne 2"');
  expect(rows).toEqual([
    ['Date', 'Heure', 'Client', 'Matériel', 'Mode', 'Type', 'Montant', 'Note', 'Mode de paiement', 'Référence'],
    // Recorded on the 15th for another day: no hour.
    ['13/05/2024', '', 'Soa', 'Toyota', 'LOCATION SIMPLE A PAYER UNE SEULE FOIS', expect.any(String), '30000', expect.any(String), 'Non précisé', ''],
    ['14/05/2024', '', 'Rabe; "Koto"', 'Honda', 'VENTE LOCATION', 'Versement', '8000', "'=1+1", 'MVola', 'MV-1'],
    ['15/05/2024', '10:00', 'Rabe; "Koto"', 'Honda', 'VENTE LOCATION', 'Versement', '12001', 'ligne 1\nligne 2', 'Non précisé', ''],
    ['15/05/2024', '10:00', "'@Hery", 'Tricycle', 'LOCATION JOURNALIERE SIMPLE', 'Versement', '5000', "'-remise", 'Non précisé', ''],
    ['Total', '', '', '', 'VENTE LOCATION', '', '20001', '', '', ''],
    ['Total', '', '', '', 'LOCATION JOURNALIERE SIMPLE', '', '5000', '', '', ''],
    ['Total', '', '', '', 'LOCATION SIMPLE A PAYER UNE SEULE FOIS', '', '30000', '', '', ''],
    ['Total', '', '', '', 'Tous les modes', '4 versement(s)', '55001', '', '', ''],
    ['Total', '', '', '', '', '', '0', '', 'Espèces', ''],
    ['Total', '', '', '', '', '', '8000', '', 'MVola', ''],
    ['Total', '', '', '', '', '', '47001', '', 'Non précisé', ''],
  ]);
  // The same figures as the journal shows.
  await expect(dialog.getByTestId('journal-total').getByTestId('journal-amount')).toHaveText(['20.001 Ar', '5.000 Ar', '30.000 Ar', '55.001 Ar']);
});
