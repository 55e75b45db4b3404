/**
 * The sheets of an OpenDocument spreadsheet (.ods, LibreOffice's own): a zip
 * file whose content.xml holds every table, read with fflate and the saxen
 * XML parser. A cell gives its value as a text: the number itself for numeric
 * cells (not "8 000,00 Ar" as shown), the day for date cells, else its text.
 */
import { strFromU8, unzipSync } from 'fflate';
import { Parser } from 'saxen';
import type { SheetTable } from './sheetTable';

/** Repeats of empty rows or cells beyond the last filled one are never spelled out. */
const MOST_REPEATS = 10_000;

class TableBuilder {
  readonly tables: SheetTable[] = [];
  private rows: string[][] = [];
  private row: string[] = [];
  private rowRepeat = 1;
  private pendingEmptyRows = 0;
  private cell: { value: string | null; text: string[]; repeat: number } | null = null;
  private pendingEmptyCells = 0;
  private inParagraph = 0;

  openTable(name: string) {
    this.rows = [];
    this.pendingEmptyRows = 0;
    this.tables.push({ name, rows: this.rows });
  }

  openRow(repeat: number) {
    this.row = [];
    this.rowRepeat = repeat;
    this.pendingEmptyCells = 0;
  }

  closeRow() {
    if (this.row.length === 0) {
      this.pendingEmptyRows += this.rowRepeat;
      return;
    }
    for (let i = 0; i < this.pendingEmptyRows; i += 1) this.rows.push([]);
    this.pendingEmptyRows = 0;
    for (let i = 0; i < Math.min(this.rowRepeat, MOST_REPEATS); i += 1) this.rows.push([...this.row]);
  }

  openCell(attributes: Record<string, string>) {
    const type = attributes['office:value-type'] ?? '';
    let value: string | null = null;
    if (type === 'date') value = (attributes['office:date-value'] ?? '').slice(0, 10);
    else if (type === 'float' || type === 'currency' || type === 'percentage') value = attributes['office:value'] ?? null;
    this.cell = { value, text: [], repeat: Number(attributes['table:number-columns-repeated'] ?? 1) || 1 };
  }

  openParagraph() {
    if (this.cell && this.inParagraph === 0 && this.cell.text.length > 0) this.cell.text.push('\n');
    this.inParagraph += 1;
  }

  closeParagraph() {
    this.inParagraph -= 1;
  }

  text(value: string) {
    if (this.cell && this.inParagraph > 0) this.cell.text.push(value);
  }

  space(count: number) {
    this.text(' '.repeat(Math.min(count, 100)));
  }

  closeCell() {
    if (!this.cell) return;
    const text = (this.cell.value ?? this.cell.text.join('')).trim();
    if (text === '') {
      this.pendingEmptyCells += this.cell.repeat;
    } else {
      for (let i = 0; i < this.pendingEmptyCells; i += 1) this.row.push('');
      this.pendingEmptyCells = 0;
      for (let i = 0; i < Math.min(this.cell.repeat, MOST_REPEATS); i += 1) this.row.push(text);
    }
    this.cell = null;
  }
}

export function readOdsSheets(bytes: Uint8Array): SheetTable[] {
  const files = unzipSync(bytes, { filter: (file) => file.name === 'content.xml' });
  const content = files['content.xml'];
  if (!content) throw new Error('content.xml absent');
  const builder = new TableBuilder();
  let failure: Error | null = null;
  const parser = new Parser();
  parser.on('openTag', (name, attributes) => {
    if (name === 'table:table') builder.openTable(attributes()['table:name'] ?? '');
    else if (name === 'table:table-row') builder.openRow(Number(attributes()['table:number-rows-repeated'] ?? 1) || 1);
    else if (name === 'table:table-cell' || name === 'table:covered-table-cell') builder.openCell(attributes());
    else if (name === 'text:p') builder.openParagraph();
    else if (name === 'text:s') builder.space(Number(attributes()['text:c'] ?? 1) || 1);
    else if (name === 'text:tab') builder.text('\t');
  });
  // Called for self-closing elements too, right after their opening.
  parser.on('closeTag', (name) => {
    if (name === 'table:table-row') builder.closeRow();
    else if (name === 'table:table-cell' || name === 'table:covered-table-cell') builder.closeCell();
    else if (name === 'text:p') builder.closeParagraph();
  });
  parser.on('text', (value, decode) => builder.text(decode(value)));
  parser.on('error', (error) => {
    failure = error;
  });
  parser.parse(strFromU8(content));
  if (failure) throw failure;
  return builder.tables;
}
