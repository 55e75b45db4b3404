/**
 * Spreadsheet files made the way the tests need them: .xlsx by write-excel-file,
 * .csv by papaparse, and .ods (which no well-kept library of the registry
 * writes) as the smallest OpenDocument file LibreOffice opens, zipped by fflate.
 */
import { strToU8, zipSync } from 'fflate';
import Papa from 'papaparse';
import writeXlsxFile from 'write-excel-file/universal';

export type TestCell = string | number | Date | null;

export function xlsxFile(sheets: { name: string; rows: TestCell[][] }[]): Promise<Blob> {
  return writeXlsxFile(sheets.map(({ name, rows }) => ({ data: rows.map((row) => row.map((value) => (value instanceof Date ? { value, format: 'dd/mm/yyyy' } : value))), sheet: name }))).toBlob();
}

export function csvFile(rows: string[][], delimiter = ';'): Blob {
  return new Blob([Papa.unparse(rows, { delimiter })], { type: 'text/csv' });
}

const escapeXml = (text: string) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');

function odsCell(value: TestCell): string {
  if (value === null || value === '') return '<table:table-cell/>';
  if (typeof value === 'number') return `<table:table-cell office:value-type="float" office:value="${value}"><text:p>${value.toLocaleString('fr-FR')}</text:p></table:table-cell>`;
  if (value instanceof Date) {
    const iso = value.toISOString().slice(0, 10);
    return `<table:table-cell office:value-type="date" office:date-value="${iso}"><text:p>${iso.split('-').reverse().join('/')}</text:p></table:table-cell>`;
  }
  return `<table:table-cell office:value-type="string"><text:p>${escapeXml(value)}</text:p></table:table-cell>`;
}

export function odsFile(sheets: { name: string; rows: TestCell[][] }[]): Blob {
  const tables = sheets
    .map(({ name, rows }) => `<table:table table:name="${escapeXml(name)}">${rows.map((row) => `<table:table-row>${row.map(odsCell).join('')}<table:table-cell table:number-columns-repeated="1000"/></table:table-row>`).join('')}<table:table-row table:number-rows-repeated="1048000"><table:table-cell table:number-columns-repeated="1024"/></table:table-row></table:table>`)
    .join('');
  const content = `<?xml version="1.0" encoding="UTF-8"?><office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2"><office:body><office:spreadsheet>${tables}</office:spreadsheet></office:body></office:document-content>`;
  const manifest = `<?xml version="1.0" encoding="UTF-8"?><manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.2"><manifest:file-entry manifest:full-path="/" manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/><manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/></manifest:manifest>`;
  const zipped = zipSync({
    mimetype: [strToU8('application/vnd.oasis.opendocument.spreadsheet'), { level: 0 }],
    'content.xml': strToU8(content),
    'META-INF/manifest.xml': strToU8(manifest),
  });
  return new Blob([zipped], { type: 'application/vnd.oasis.opendocument.spreadsheet' });
}
