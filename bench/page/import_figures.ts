/**
 * Figures of the spreadsheet import of 2,000 running contracts (medians over
 * --runs, 5 by default): the .xlsx and .ods files read and their columns
 * recognised, as the page does it; then POST /api/import through vora-request
 * on a store of 300 clients, the check (dry run) and the import itself (its
 * copy of the store included), each a full request cycle.
 *
 *     cd page && npx vite-node ../bench/page/import_figures.ts [-- --runs 5]
 */
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { performance } from 'node:perf_hooks';
import { RequestTool } from '../../page/screens/history/coreEquivalence/requestTool';
import { guessColumns, importRows, sheetHeadings } from '../../page/screens/import/importColumns';
import { readSheetFile } from '../../page/screens/import/sheetFiles';
import { odsFile, xlsxFile, type TestCell } from '../../page/screens/import/testSheets';

const LINES = 2000;
const runsAt = process.argv.indexOf('--runs');
const RUNS = runsAt > 0 ? Number(process.argv[runsAt + 1]) : 5;
const HEADINGS = ['Nom', 'Prénom(s)', 'CIN', 'Téléphone', 'Adresse', 'Type', 'Moto / matériel', 'Tarif', 'Date début', 'Date fin', 'Reste (jours)', 'Dû à partir du'];

function sheetLines(): TestCell[][] {
  return Array.from({ length: LINES }, (_, index) => [
    `RAKOTO${index}`, 'Jean Marie', String(101201300000 + index), `034 12 ${String(index).padStart(3, '0')} 67`, 'Lot II A 12 Antsirabe', 'Moto',
    'Haojue 125', 8000, new Date(Date.UTC(2023, index % 12, 1 + (index % 28))), new Date(Date.UTC(2025, 0, 31)), 20 + (index % 200), new Date(Date.UTC(2024, 4, 6)),
  ]);
}

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (value: number) => `${value.toFixed(0)} ms`;

async function timed<T>(work: () => Promise<T>): Promise<[number, T]> {
  const start = performance.now();
  const result = await work();
  return [performance.now() - start, result];
}

async function readFigure(file: Blob, name: string) {
  const times: number[] = [];
  let rows: ReturnType<typeof importRows> = [];
  for (let run = 0; run < RUNS; run += 1) {
    const [time, read] = await timed(async () => {
      const sheets = await readSheetFile(file, name);
      if ('error' in sheets) throw new Error(sheets.error);
      const [sheet] = sheets.sheets;
      return importRows(sheet, guessColumns(sheetHeadings(sheet)));
    });
    times.push(time);
    rows = read;
  }
  if (rows.length !== LINES) throw new Error(`${rows.length} lignes lues au lieu de ${LINES}`);
  return { time: median(times), rows };
}

async function coreFigures(rows: unknown[]) {
  const folder = await mkdtemp(join(tmpdir(), 'vora-import-bench-'));
  const checks: number[] = [];
  const imports: number[] = [];
  try {
    for (let run = 0; run < RUNS; run += 1) {
      const core = new RequestTool(join(folder, `run${run}.db`), '2024-05-15 10:00:00');
      for (let client = 0; client < 300; client += 1) {
        await core.ok('POST', '/api/rental-clients', { nom: `RABE${client}`, prenoms: 'Paul', cin: String(202000000000 + client), phone: '033' });
      }
      const [check, checked] = await timed(() => core.ok<{ errors: unknown[] }>('POST', '/api/import', { dry_run: true, rows }));
      const [written, answer] = await timed(() => core.ok<{ dossiers_created: number }>('POST', '/api/import', { dry_run: false, rows }));
      if (checked.errors.length > 0 || answer.dossiers_created !== LINES) throw new Error(JSON.stringify(checked.errors.slice(0, 3)));
      checks.push(check);
      imports.push(written);
      await core.stop();
    }
  } finally {
    await rm(folder, { recursive: true, force: true });
  }
  return { check: median(checks), written: median(imports) };
}

const lines = [HEADINGS, ...sheetLines()];
const xlsx = await readFigure(await xlsxFile([{ name: 'Contrats', rows: lines }]), 'contrats.xlsx');
const ods = await readFigure(odsFile([{ name: 'Contrats', rows: lines }]), 'contrats.ods');
const core = await coreFigures(xlsx.rows);
console.log(`Import de ${LINES} lignes, médianes sur ${RUNS} passages :`);
console.log(`  lecture du .xlsx et colonnes reconnues   ${ms(xlsx.time)}`);
console.log(`  lecture du .ods et colonnes reconnues    ${ms(ods.time)}`);
console.log(`  vérification (dry_run), cycle complet    ${ms(core.check)}`);
console.log(`  import avec copie de la base, cycle complet ${ms(core.written)}`);
