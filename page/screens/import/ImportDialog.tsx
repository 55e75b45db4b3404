import { Download, FileSpreadsheet } from 'lucide-preact';
import { useEffect, useMemo, useRef, useState } from 'preact/hooks';
import { DialogFrame } from '../../dialogs/DialogFrame';
import { showMessage } from '../../dialogs/messageCenter';
import { IMPORT_COLUMNS, guessColumns, importRows, sheetHeadings, type ColumnChoice, type ImportMember, type ImportRow } from './importColumns';
import { importCopyName, sendCheck, sendImport, type ImportAnswer } from './importPort';
import { CORRECT_AND_RETRY, IMPORT_TITLE, IMPORTING, NO_LINE, READING, checkingText, errorText, errorsByLine, importButtonText, importDoneText } from './importTexts';
import { previewCell } from './previewCells';
import { saveModelFile } from './saveModelFile';
import { ACCEPTED_FILES, readSheetFile } from './sheetFiles';
import type { SheetTable } from './sheetTable';

const PREVIEW_LINES = 5;
const SMALL_BUTTON = 'secondary-action flex items-center justify-center gap-2 rounded-xl px-3 py-2 text-xs font-black';

interface ImportDialogProps {
  open: boolean;
  onClose: () => void;
  /** The data reload and the rate and tab load, run after an import. */
  reloadAll: () => Promise<void>;
}

type Check =
  | { state: 'none' }
  | { state: 'checking'; count: number }
  | { state: 'done'; answer: ImportAnswer }
  | { state: 'failed'; error: string };

function Progress({ text }: { text: string }) {
  return (
    <div role="status" class="flex flex-col gap-1 text-xs font-bold text-slate-600" data-testid="import-progress">
      <span>{text}</span>
      <progress class="h-2 w-full" aria-label={text} />
    </div>
  );
}

function ColumnSelect({ member, heading, headings, value, onChange }: { member: ImportMember; heading: string; headings: string[]; value: number | null; onChange: (member: ImportMember, at: number | null) => void }) {
  return (
    <label class="flex flex-col gap-1 text-xs font-bold">
      <span>{heading}</span>
      <select
        class="rounded-lg border border-slate-300 bg-white px-2 py-1 text-xs"
        aria-label={`Colonne ${heading}`}
        value={value === null ? '' : String(value)}
        onChange={(event) => {
          const text = (event.target as HTMLSelectElement).value;
          onChange(member, text === '' ? null : Number(text));
        }}
      >
        <option value="">— aucune —</option>
        {headings.map((title, at) => (
          <option key={at} value={String(at)}>
            {title}
          </option>
        ))}
      </select>
    </label>
  );
}

function Preview({ rows, choice }: { rows: ImportRow[]; choice: ColumnChoice }) {
  const shown = IMPORT_COLUMNS.filter((column) => choice[column.member] !== null);
  return (
    <div class="max-h-56 overflow-auto rounded-xl border border-slate-200">
      <table class="w-full text-left text-xs" data-testid="import-preview">
        <thead class="bg-slate-50">
          <tr>
            <th class="px-2 py-1">Ligne</th>
            {shown.map((column) => (
              <th key={column.member} class="px-2 py-1">
                {column.heading}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {rows.slice(0, PREVIEW_LINES).map((row) => (
            <tr key={row.line} class="border-t border-slate-100">
              <td class="px-2 py-1 font-bold">{row.line}</td>
              {shown.map((column) => {
                const cell = previewCell(column.member, row[column.member]);
                return (
                  <td key={column.member} class={cell.unreadable ? 'px-2 py-1 font-bold text-red-700' : 'px-2 py-1'}>
                    {cell.text}
                  </td>
                );
              })}
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}

function ErrorList({ answer }: { answer: ImportAnswer }) {
  return (
    <div class="flex flex-col gap-2 rounded-xl border border-red-200 bg-red-50 p-3 text-xs" data-testid="import-errors">
      <strong class="text-sm text-red-800">{CORRECT_AND_RETRY}</strong>
      <ul class="flex max-h-56 flex-col gap-1 overflow-auto">
        {errorsByLine(answer.errors).map(([line, errors]) => (
          <li key={line} data-testid="import-error-line">
            <span class="font-black">Ligne {line}</span> : {errors.map(errorText).join(' ')}
          </li>
        ))}
      </ul>
    </div>
  );
}

/**
 * "Importer depuis un tableur": a file, its sheet and its columns, a preview of
 * the first lines, the check of every line, then the import of them all.
 */
export function ImportDialog({ open, onClose, reloadAll }: ImportDialogProps) {
  const chooser = useRef<HTMLInputElement>(null);
  const [sheets, setSheets] = useState<SheetTable[]>([]);
  const [sheetIndex, setSheetIndex] = useState(0);
  const [choice, setChoice] = useState<ColumnChoice | null>(null);
  const [reading, setReading] = useState(false);
  const [failure, setFailure] = useState('');
  const [check, setCheck] = useState<Check>({ state: 'none' });
  const [importing, setImporting] = useState(false);
  const checks = useRef(0);

  const sheet = sheets[sheetIndex] ?? null;
  const headings = useMemo(() => (sheet ? sheetHeadings(sheet) : []), [sheet]);
  const rows = useMemo(() => (sheet && choice ? importRows(sheet, choice) : []), [sheet, choice]);

  useEffect(() => {
    if (!open) {
      setSheets([]);
      setChoice(null);
      setFailure('');
      setCheck({ state: 'none' });
    }
  }, [open]);

  // Every change of sheet or columns checks the lines again; an older check's answer is dropped.
  useEffect(() => {
    const token = ++checks.current;
    if (!sheet || !choice || rows.length === 0) {
      setCheck({ state: 'none' });
      return;
    }
    setCheck({ state: 'checking', count: rows.length });
    void sendCheck(rows).then((outcome) => {
      if (token !== checks.current) return;
      setCheck(outcome.ok ? { state: 'done', answer: outcome.answer } : { state: 'failed', error: outcome.error });
    });
  }, [rows]);

  const chooseSheet = (index: number, from: SheetTable[] = sheets) => {
    setSheetIndex(index);
    const chosen = from[index];
    setChoice(chosen ? guessColumns(sheetHeadings(chosen)) : null);
  };

  const fileChosen = async () => {
    const input = chooser.current;
    const file = input?.files?.[0];
    if (!input || !file) return;
    setReading(true);
    setFailure('');
    setSheets([]);
    setChoice(null);
    const read = await readSheetFile(file, file.name);
    input.value = '';
    setReading(false);
    if ('error' in read) {
      setFailure(read.error);
      return;
    }
    setSheets(read.sheets);
    chooseSheet(0, read.sheets);
  };

  const runImport = async () => {
    setImporting(true);
    const outcome = await sendImport(rows);
    if (!outcome.ok || outcome.answer.errors.length > 0) {
      setImporting(false);
      if (outcome.ok) setCheck({ state: 'done', answer: outcome.answer });
      else void showMessage(outcome.error);
      return;
    }
    const copyName = await importCopyName();
    await reloadAll();
    setImporting(false);
    onClose();
    void showMessage(importDoneText(outcome.answer, copyName));
  };

  const sound = check.state === 'done' && check.answer.errors.length === 0 ? check.answer : null;
  return (
    <DialogFrame open={open} onClose={onClose} width="56rem" label={IMPORT_TITLE} testId="dialog-import">
      <div class="flex flex-col gap-4">
        <div>
          <h2 class="text-lg font-black tracking-tight">{IMPORT_TITLE}</h2>
          <p class="text-xs font-semibold text-slate-500">Clients et contrats en cours d’un classeur .xlsx, .ods ou .csv : une ligne par contrat, les titres de colonnes sur la première ligne.</p>
        </div>
        <div class="flex flex-wrap gap-2">
          <button type="button" class={SMALL_BUTTON} onClick={() => chooser.current?.click()}>
            <FileSpreadsheet size={14} />
            Choisir un fichier
          </button>
          <button type="button" class={SMALL_BUTTON} onClick={() => void saveModelFile()}>
            <Download size={14} />
            Télécharger le modèle
          </button>
          <input ref={chooser} type="file" accept={ACCEPTED_FILES} class="hidden" data-testid="import-file" onChange={() => void fileChosen()} />
        </div>
        {reading && <Progress text={READING} />}
        {failure && <p class="text-sm font-bold text-red-700" role="alert">{failure}</p>}
        {sheets.length > 1 && (
          <label class="flex flex-col gap-1 text-xs font-bold">
            <span>Feuille</span>
            <select class="rounded-lg border border-slate-300 bg-white px-2 py-1 text-xs" aria-label="Feuille" value={String(sheetIndex)} onChange={(event) => chooseSheet(Number((event.target as HTMLSelectElement).value))}>
              {sheets.map((table, index) => (
                <option key={index} value={String(index)}>
                  {table.name}
                </option>
              ))}
            </select>
          </label>
        )}
        {sheet && choice && (
          <div class="grid grid-cols-2 gap-2 md:grid-cols-7" data-testid="import-columns">
            {IMPORT_COLUMNS.map((column) => (
              <ColumnSelect key={column.member} member={column.member} heading={column.heading} headings={headings} value={choice[column.member]} onChange={(member, at) => setChoice({ ...choice, [member]: at })} />
            ))}
          </div>
        )}
        {sheet && choice && rows.length > 0 && <Preview rows={rows} choice={choice} />}
        {sheet && choice && rows.length === 0 && <p class="text-sm font-bold text-slate-600">{NO_LINE}</p>}
        {check.state === 'checking' && <Progress text={checkingText(check.count)} />}
        {check.state === 'failed' && <p class="text-sm font-bold text-red-700" role="alert">{check.error}</p>}
        {check.state === 'done' && check.answer.errors.length > 0 && <ErrorList answer={check.answer} />}
        {importing && <Progress text={IMPORTING} />}
        <div class="flex gap-3">
          <button type="button" class="btn-dark" onClick={onClose}>
            Fermer
          </button>
          {sound && (
            <button type="button" class="btn-light" disabled={importing} onClick={() => void runImport()}>
              {importButtonText(sound)}
            </button>
          )}
        </div>
      </div>
    </DialogFrame>
  );
}
