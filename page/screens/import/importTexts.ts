/** The import screen's texts. */
import { headingOf } from './importColumns';
import type { ImportAnswer, LineError } from './importPort';

export const IMPORT_TITLE = 'Importer depuis un tableur';
export const CORRECT_AND_RETRY = 'Corriger le fichier puis recommencer';
export const READING = 'Lecture du fichier…';
export const NO_LINE = 'Aucune ligne à importer sous les titres de colonnes.';
export const IMPORTING = 'Import en cours…';

export function checkingText(count: number): string {
  return `Vérification de ${count.toLocaleString('fr-FR')} lignes…`;
}

export function importButtonText(answer: ImportAnswer): string {
  return `Importer ${answer.dossiers_created} dossiers et ${answer.clients_created} clients`;
}

/** "Date début : Date illisible : « 31/02/2024 »." */
export function errorText(error: LineError): string {
  return `${headingOf(error.column)} : ${error.message}`;
}

/** The errors of each line, in the order of the lines. */
export function errorsByLine(errors: readonly LineError[]): [number, LineError[]][] {
  const lines = new Map<number, LineError[]>();
  for (const error of errors) lines.set(error.line, [...(lines.get(error.line) ?? []), error]);
  return [...lines.entries()].sort(([a], [b]) => a - b);
}

export function importDoneText(answer: ImportAnswer, copyName: string | null): string {
  const matched = answer.clients_matched > 0 ? `, ${answer.clients_matched} clients déjà enregistrés repris` : '';
  const copy = copyName ? ` Copie de sécurité faite avant l’import : ${copyName}.` : '';
  return `Import terminé : ${answer.dossiers_created} dossiers et ${answer.clients_created} clients créés${matched}.${copy}`;
}
