/** One sheet of a workbook as the import reads it: its name and the text of every cell, row by row. */
export interface SheetTable {
  name: string;
  rows: string[][];
}
