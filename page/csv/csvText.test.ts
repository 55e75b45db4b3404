import { describe, expect, it } from 'vitest';
import { csvText, wholeAmount } from './csvText';

/** The text of a file of one line holding that cell. */
const oneCell = (cell: string | number | null | undefined) => csvText([[cell]]);

describe('CSV text', () => {
  it('starts with the byte-order mark, puts ";" between cells and CRLF after every line, the last one too', () => {
    expect(csvText([['Client', 'Montant'], ['Rabe', 8000], ['Koto', 12500]])).toBe('\uFEFFClient;Montant\r\nRabe;8000\r\nKoto;12500\r\n');
  });

  it.each([
    ['plain text, left bare', 'Honda Wave', 'Honda Wave'],
    ['a separator', 'Rabe; Koto', '"Rabe; Koto"'],
    ['a double quote, doubled', 'Casque "rouge"', '"Casque ""rouge"""'],
    ['a line break', 'ligne 1\nligne 2', '"ligne 1\nligne 2"'],
    ['a CRLF', 'ligne 1\r\nligne 2', '"ligne 1\r\nligne 2"'],
    ['a blank at an end', ' espèces ', '" espèces "'],
    ['a comma, which is no separator here', '1,5 j', '1,5 j'],
    ['accents and typographic quotes', 'l’élève à Antsirabe', 'l’élève à Antsirabe'],
    ['markup', '<b>&</b>', '<b>&</b>'],
    ['empty text', '', ''],
    ['a missing value', null, ''],
    ['an undefined value', undefined, ''],
  ])('writes %s as RFC 4180 has it', (_case, cell, written) => {
    expect(oneCell(cell)).toBe(`\uFEFF${written}\r\n`);
  });

  it.each([
    ['=SOMME(A1:A9)', `"'=SOMME(A1:A9)"`],
    ['+261 34 00 000 00', `"'+261 34 00 000 00"`],
    ['-5000', `"'-5000"`],
    ['@SUM(1)', `"'@SUM(1)"`],
    ['=1+1\nsuite', `"'=1+1\nsuite"`],
    ['=HYPERLINK("x")', `"'=HYPERLINK(""x"")"`],
    ['\t=1', `"'\t=1"`],
    ['a=b', 'a=b'],
    ['Total -5000', 'Total -5000'],
  ])('guards the text %j against running as a formula: %s', (cell, written) => {
    expect(oneCell(cell)).toBe(`\uFEFF${written}\r\n`);
  });

  it.each([
    [8000, '8000'],
    [-5000, '-5000'],
    [0, '0'],
    [1234567, '1234567'],
  ])('writes the number %s as it is, without a guard', (cell, written) => {
    expect(oneCell(cell)).toBe(`\uFEFF${written}\r\n`);
  });
});

describe('whole amounts', () => {
  it.each([
    [12500.4, 12500],
    [12500.5, 12501],
    [-2500.5, -2500],
    [-0.4, 0],
    ['8000', 8000],
    [null, 0],
    [undefined, 0],
    ['abc', 0],
  ])('%s is written %s', (value, whole) => {
    expect(Object.is(wholeAmount(value), whole)).toBe(true);
  });
});
