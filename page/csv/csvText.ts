import Papa from 'papaparse';
import { numberOr0 } from '../calc/records';

/** A cell of a CSV file: text, or a number written as it is. */
export type CsvCell = string | number | null | undefined;

export const BYTE_ORDER_MARK = '\uFEFF';
export const SEPARATOR = ';';
export const LINE_END = '\r\n';

/**
 * Texts that a spreadsheet would run as a formula (=, +, - or @ first, or a
 * tab or carriage return that some read past). Matched on the first character
 * alone, so that a formula spread over several lines is caught too.
 */
const FORMULA_START = /^[=+\-@\t\r]/;

/**
 * The rows as the text of a CSV file that a French spreadsheet opens as
 * columns: UTF-8 byte-order mark, ";" between cells, CRLF after every line,
 * quotes as RFC 4180 has them (only where needed, doubled inside). A text
 * that would start a formula gets an apostrophe before it; numbers never do,
 * negative ones included.
 */
export function csvText(rows: readonly (readonly CsvCell[])[]): string {
  const body = Papa.unparse(
    rows.map((row) => [...row]),
    { delimiter: SEPARATOR, newline: LINE_END, quotes: false, quoteChar: '"', escapeChar: '"', header: false, escapeFormulae: FORMULA_START },
  );
  return `${BYTE_ORDER_MARK}${body}${LINE_END}`;
}

/** An amount as the whole number it stands for (halves upward), 0 when missing. */
export function wholeAmount(value: unknown): number {
  const rounded = Math.round(numberOr0(value));
  // Math.round(-0.4) is -0, which would be written "0" anyway; keep it plain.
  return rounded === 0 ? 0 : rounded;
}
