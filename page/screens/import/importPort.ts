/** The import's requests: the check (a dry run), the import itself, and the name of the copy it made first. */
import { errorText, requestJson } from '../../bridge/readJson';
import { readCopies } from '../../dialogs/copies/copiesPort';
import type { ImportRow } from './importColumns';

export interface LineError {
  column: string;
  line: number;
  message: string;
}

export interface ImportAnswer {
  clients_created: number;
  clients_matched: number;
  dossiers_created: number;
  errors: LineError[];
}

export const IMPORT_PATH = '/native/import';
export const CHECK_FAILED = 'Vérification du fichier impossible.';
export const IMPORT_FAILED = 'Erreur lors de l’import : rien n’a été enregistré.';

export type ImportOutcome = { ok: true; answer: ImportAnswer } | { ok: false; error: string };

function isAnswer(data: unknown): data is ImportAnswer {
  return typeof data === 'object' && data !== null && Array.isArray((data as ImportAnswer).errors);
}

async function send(rows: ImportRow[], dryRun: boolean, failed: string): Promise<ImportOutcome> {
  try {
    const answer = await requestJson(IMPORT_PATH, 'POST', { dry_run: dryRun, rows });
    if (answer.ok && isAnswer(answer.data)) return { ok: true, answer: answer.data };
    return { ok: false, error: errorText(answer.data) || failed };
  } catch {
    return { ok: false, error: failed };
  }
}

export const sendCheck = (rows: ImportRow[]) => send(rows, true, CHECK_FAILED);
export const sendImport = (rows: ImportRow[]) => send(rows, false, IMPORT_FAILED);

/** The newest copy made before an import; none in the browser, which keeps no copy. */
export async function importCopyName(): Promise<string | null> {
  const copies = await readCopies(false);
  if (!copies.ok) return null;
  return copies.value.find((copy) => copy.reason === 'avant-import')?.name ?? null;
}
