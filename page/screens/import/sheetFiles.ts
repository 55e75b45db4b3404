/**
 * The sheets of a chosen file, each cell as a text: .xlsx through
 * read-excel-file, .ods through its own small reader, .csv through papaparse.
 */
import Papa from 'papaparse';
import readXlsxFile from 'read-excel-file/universal';
import { readOdsSheets } from './odsSheets';
import type { SheetTable } from './sheetTable';

export const UNREADABLE_FILE = 'Fichier illisible : choisir un classeur .xlsx, .ods ou .csv.';
export const ACCEPTED_FILES = '.xlsx,.ods,.csv,application/vnd.openxmlformats-officedocument.spreadsheetml.sheet,application/vnd.oasis.opendocument.spreadsheet,text/csv';

export type SheetKind = 'xlsx' | 'ods' | 'csv';

export function kindOfFile(name: string): SheetKind | null {
  const extension = name.toLowerCase().split('.').pop() ?? '';
  return extension === 'xlsx' || extension === 'ods' || extension === 'csv' ? extension : null;
}

function twoDigits(value: number): string {
  return String(value).padStart(2, '0');
}

/** A cell of read-excel-file as the text the import sends: dates as YYYY-MM-DD, numbers as written. */
export function cellText(value: unknown): string {
  if (value === null || value === undefined) return '';
  if (value instanceof Date) {
    if (Number.isNaN(value.getTime())) return '';
    return `${value.getUTCFullYear()}-${twoDigits(value.getUTCMonth() + 1)}-${twoDigits(value.getUTCDate())}`;
  }
  if (typeof value === 'boolean') return value ? 'VRAI' : 'FAUX';
  return String(value).trim();
}

async function readXlsx(bytes: ArrayBuffer): Promise<SheetTable[]> {
  const sheets = await readXlsxFile(bytes);
  return sheets.map(({ sheet, data }) => ({ name: sheet, rows: data.map((row) => row.map(cellText)) }));
}

/** Spreadsheets save CSV as UTF-8 or, in older French versions of Excel, as Windows-1252. */
function csvText(bytes: ArrayBuffer): string {
  try {
    return new TextDecoder('utf-8', { fatal: true }).decode(bytes).replace(/^\uFEFF/, '');
  } catch {
    return new TextDecoder('windows-1252').decode(bytes);
  }
}

function readCsv(bytes: ArrayBuffer, name: string): SheetTable[] {
  const parsed = Papa.parse<string[]>(csvText(bytes), { skipEmptyLines: false });
  const rows = parsed.data.map((row) => row.map((cell) => cell.trim()));
  while (rows.length > 0 && rows[rows.length - 1].every((cell) => cell === '')) rows.pop();
  return [{ name: name.replace(/\.csv$/i, ''), rows }];
}

/** The sheets of the file, or the French message saying it cannot be read. */
export async function readSheetFile(file: Blob, name: string): Promise<{ sheets: SheetTable[] } | { error: string }> {
  const kind = kindOfFile(name);
  if (kind === null) return { error: UNREADABLE_FILE };
  try {
    const bytes = await file.arrayBuffer();
    const sheets = kind === 'xlsx' ? await readXlsx(bytes) : kind === 'ods' ? readOdsSheets(new Uint8Array(bytes)) : readCsv(bytes, name);
    return sheets.length > 0 ? { sheets } : { error: UNREADABLE_FILE };
  } catch (failure) {
    console.error('VORA : lecture du tableur impossible.', failure);
    return { error: UNREADABLE_FILE };
  }
}
