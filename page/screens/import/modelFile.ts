/** The model file offered on the import screen: the headings and two example lines, written with write-excel-file. */
import writeXlsxFile from 'write-excel-file/universal';
import { IMPORT_COLUMNS } from './importColumns';

export const MODEL_FILE_NAME = 'modele-import-vora.xlsx';
export const XLSX_MEDIA_TYPE = 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet';

const day = (year: number, month: number, date: number) => ({ value: new Date(Date.UTC(year, month - 1, date)), format: 'dd/mm/yyyy' });

/** A contract of the paper ledger taken over (120 days left, due from 5 February), and a daily rental. */
const EXAMPLES = [
  ['Rakoto', 'Jean', '101 201 301 401', '034 12 345 67', 'Lot II A 12 Antsirabe', 'vente', 'Moto', 'Haojue 125', 8000, day(2023, 11, 2), day(2025, 1, 31), null, 120, day(2024, 2, 5)],
  ['Rabe', 'Marie', '202 202 202 202', '033 98 765 43', 'Ambohimena', 'journaliere', '', 'Vélo', 3000, day(2024, 2, 15), null, null, null, null],
];

export function modelFile(): Promise<Blob> {
  const headings = IMPORT_COLUMNS.map((column) => ({ value: column.heading, fontWeight: 'bold' as const }));
  return writeXlsxFile([headings, ...EXAMPLES], { sheet: 'Contrats', columns: IMPORT_COLUMNS.map(() => ({ width: 16 })) }).toBlob();
}
