import { describe, expect, it, vi } from 'vitest';
import { StoreClient } from '../../fallback/testing/storeClient';
import { guessColumns, importRows, sheetHeadings, type ColumnChoice } from './importColumns';
import { modelFile } from './modelFile';
import { readSheetFile, UNREADABLE_FILE } from './sheetFiles';
import type { SheetTable } from './sheetTable';
import { csvFile, odsFile, xlsxFile, type TestCell } from './testSheets';

const HEADINGS = ['N°', 'NOM', 'Prénoms', 'Tél.', 'Type', 'Moto', 'Tarif journalier', 'Date de début', 'Date de fin', 'Reste', 'Dépôt'];
const ROWS: TestCell[][] = [
  HEADINGS,
  [1, 'Rakoto', 'Jean', '034 00 000 01', 'moto', 'Haojue', 8000, new Date(Date.UTC(2023, 10, 2)), new Date(Date.UTC(2025, 0, 31)), 40, 'oui'],
  [null, null, null, null, null, null, null, null, null, null, null],
  [2, 'Rabe', 'Marie', '', '', '', null, null, null, null, ''],
];

async function sheets(file: Blob, name: string): Promise<SheetTable[]> {
  const read = await readSheetFile(file, name);
  if ('error' in read) throw new Error(read.error);
  return read.sheets;
}

describe('spreadsheet files read for the import', () => {
  it.each([
    ['contrats.xlsx', () => xlsxFile([{ name: 'Notes', rows: [['vide']] }, { name: 'Contrats', rows: ROWS }])],
    ['contrats.ods', async () => odsFile([{ name: 'Notes', rows: [['vide']] }, { name: 'Contrats', rows: ROWS }])],
  ])('%s: every sheet, dates as days, numbers as numbers, the columns recognised by their headings', async (name, make) => {
    const read = await sheets(await make(), name);
    expect(read.map((sheet) => sheet.name)).toEqual(['Notes', 'Contrats']);
    const contracts = read[1];
    const choice = guessColumns(sheetHeadings(contracts));
    expect(choice).toEqual<ColumnChoice>({
      nom: 1, prenoms: 2, cin: null, phone: 3, address: null, mode: null, type: 4, brand: 5,
      daily_rate: 6, start_date: 7, end_date: 8, contract_days: null, remaining_days: 9, due_from: null,
    });
    expect(importRows(contracts, choice)).toEqual([
      { line: 2, nom: 'Rakoto', prenoms: 'Jean', phone: '034 00 000 01', type: 'moto', brand: 'Haojue', daily_rate: '8000', start_date: '2023-11-02', end_date: '2025-01-31', remaining_days: '40' },
      { line: 4, nom: 'Rabe', prenoms: 'Marie', phone: '', type: '', brand: '', daily_rate: '', start_date: '', end_date: '', remaining_days: '' },
    ]);
  });

  it('a .csv of semicolons, saved by an older Excel in Windows-1252', async () => {
    const text = 'Nom;Prénom(s);Tarif;Date début;Date fin\r\nRakoto;Jean;8 000 Ar;02/11/2023;31/01/2025\r\n';
    const bytes = Uint8Array.from([...text].map((character) => (character === 'é' ? 0xe9 : character.charCodeAt(0))));
    const [sheet] = await sheets(new Blob([bytes]), 'contrats.csv');
    expect(sheetHeadings(sheet)).toEqual(['Nom', 'Prénom(s)', 'Tarif', 'Date début', 'Date fin']);
    const [sameInUtf8] = await sheets(csvFile(sheet.rows), 'contrats.csv');
    expect(sameInUtf8).toEqual(sheet);
    expect(importRows(sheet, guessColumns(sheetHeadings(sheet)))).toEqual([
      { line: 2, nom: 'Rakoto', prenoms: 'Jean', daily_rate: '8 000 Ar', start_date: '02/11/2023', end_date: '31/01/2025' },
    ]);
  });

  it('a file of another kind, or damaged, is refused with a French message', async () => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    expect(await readSheetFile(new Blob(['{}']), 'sauvegarde.json')).toEqual({ error: UNREADABLE_FILE });
    expect(await readSheetFile(new Blob(['pas un zip']), 'contrats.xlsx')).toEqual({ error: UNREADABLE_FILE });
    expect(await readSheetFile(new Blob(['pas un zip']), 'contrats.ods')).toEqual({ error: UNREADABLE_FILE });
    expect(logged).toHaveBeenCalledTimes(2);
    logged.mockRestore();
  });

  it('the model file reads back with every column recognised and both example lines accepted', async () => {
    const [sheet] = await sheets(await modelFile(), 'modele-import-vora.xlsx');
    const choice = guessColumns(sheetHeadings(sheet));
    expect(Object.values(choice)).toEqual([0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13]);
    const rows = importRows(sheet, choice);
    expect(rows.map((row) => [row.line, row.start_date, row.due_from])).toEqual([[2, '2023-11-02', '2024-02-05'], [3, '2024-02-15', '']]);
    const store = new StoreClient();
    expect(await store.ok('POST', '/api/import', { dry_run: true, rows })).toEqual({ clients_created: 2, clients_matched: 0, dossiers_created: 2, errors: [] });
  });
});
