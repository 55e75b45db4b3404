/**
 * The members of an imported line and the sheet columns that give them: each
 * recognised by its heading when it reads like one, otherwise chosen by the
 * person; then the rows sent to the import, one per line of the sheet.
 */
import type { SheetTable } from './sheetTable';

export type ImportMember =
  | 'nom' | 'prenoms' | 'cin' | 'phone' | 'address' | 'mode' | 'type' | 'brand'
  | 'daily_rate' | 'start_date' | 'end_date' | 'contract_days' | 'remaining_days' | 'due_from';

export interface ImportColumn {
  member: ImportMember;
  /** The heading of the model file, and the column's name on the screen. */
  heading: string;
  /** Headings taken for this column, written as headingKey writes them. */
  aliases: readonly string[];
}

export const IMPORT_COLUMNS: readonly ImportColumn[] = [
  { member: 'nom', heading: 'Nom', aliases: ['nom', 'nomdefamille', 'nomclient', 'nomduclient'] },
  { member: 'prenoms', heading: 'Prénom(s)', aliases: ['prenoms', 'prenom', 'prenomduclient'] },
  { member: 'cin', heading: 'CIN', aliases: ['cin', 'ncin', 'numerocin', 'cni', 'carte', 'cartedidentite'] },
  { member: 'phone', heading: 'Téléphone', aliases: ['telephone', 'tel', 'phone', 'contact', 'portable', 'mobile'] },
  { member: 'address', heading: 'Adresse', aliases: ['adresse', 'domicile'] },
  { member: 'mode', heading: 'Mode', aliases: ['mode', 'modedecontrat', 'contrat'] },
  { member: 'type', heading: 'Type', aliases: ['type', 'onglet', 'typedevehicule', 'vehicule'] },
  { member: 'brand', heading: 'Moto / matériel', aliases: ['motomateriel', 'materiel', 'marque', 'moto', 'modele', 'engin'] },
  { member: 'daily_rate', heading: 'Tarif', aliases: ['tarif', 'tarifjournalier', 'tarifparjour', 'tarifjour', 'prixjour', 'prixparjour', 'loyer'] },
  { member: 'start_date', heading: 'Date début', aliases: ['datedebut', 'datededebut', 'debut'] },
  { member: 'end_date', heading: 'Date fin', aliases: ['datefin', 'datedefin', 'fin'] },
  { member: 'contract_days', heading: 'Jours', aliases: ['jours', 'nombredejours', 'duree', 'joursducontrat'] },
  { member: 'remaining_days', heading: 'Reste (jours)', aliases: ['restejours', 'reste', 'joursrestants', 'resteajours'] },
  { member: 'due_from', heading: 'Dû à partir du', aliases: ['duapartirdu', 'dua', 'depart', 'datededepart', 'vraiedatededepart'] },
];

export type ColumnChoice = Record<ImportMember, number | null>;

/** A heading without case, accents, blanks or signs: "Prénom(s)" gives "prenoms". */
export function headingKey(text: string): string {
  return text.toLowerCase().normalize('NFD').replace(/[\u0300-\u036f]/g, '').replace(/[^a-z0-9]/g, '');
}

/** The index of the line of headings: the first line with any filled cell. */
export function headingLineIndex(sheet: SheetTable): number {
  const index = sheet.rows.findIndex((row) => row.some((cell) => cell !== ''));
  return index < 0 ? 0 : index;
}

/** The sheet's headings, a column without one named by its letter ("Colonne C"). */
export function sheetHeadings(sheet: SheetTable): string[] {
  const headings = sheet.rows[headingLineIndex(sheet)] ?? [];
  const width = Math.max(0, ...sheet.rows.map((row) => row.length));
  return Array.from({ length: width }, (_, index) => headings[index] || `Colonne ${columnLetter(index)}`);
}

export function columnLetter(index: number): string {
  let letters = '';
  for (let rest = index + 1; rest > 0; rest = Math.floor((rest - 1) / 26)) letters = String.fromCharCode(65 + ((rest - 1) % 26)) + letters;
  return letters;
}

/** Each member's column, when a heading reads like it; a column serves one member at most. */
export function guessColumns(headings: readonly string[]): ColumnChoice {
  const keys = headings.map(headingKey);
  const taken = new Set<number>();
  const choice = {} as ColumnChoice;
  for (const column of IMPORT_COLUMNS) {
    const index = keys.findIndex((key, at) => !taken.has(at) && column.aliases.includes(key));
    choice[column.member] = index < 0 ? null : index;
    if (index >= 0) taken.add(index);
  }
  return choice;
}

export type ImportRow = { line: number } & Partial<Record<ImportMember, string>>;

/** The lines under the headings as rows of the import, with their line numbers in the sheet; blank lines are left out. */
export function importRows(sheet: SheetTable, choice: ColumnChoice): ImportRow[] {
  const rows: ImportRow[] = [];
  for (let index = headingLineIndex(sheet) + 1; index < sheet.rows.length; index += 1) {
    const cells = sheet.rows[index];
    if (!cells.some((cell) => cell !== '')) continue;
    const row: ImportRow = { line: index + 1 };
    for (const { member } of IMPORT_COLUMNS) {
      const at = choice[member];
      if (at !== null) row[member] = cells[at] ?? '';
    }
    rows.push(row);
  }
  return rows;
}

export function headingOf(member: string): string {
  return IMPORT_COLUMNS.find((column) => column.member === member)?.heading ?? member;
}
