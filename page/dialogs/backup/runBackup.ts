import { requestJson, type JsonAnswer } from '../../bridge/readJson';
import { showMessage } from '../messageCenter';
import { backupFileName, backupFileText } from './backupFile';
import { saveBackupFile, type BackupTargets } from './saveBackupFile';
import { windowTargets } from './windowTargets';

export const BACKUP_PATH = '/native/backup/rentals';
export const MESSAGE_BACKUP_SAVED = 'Sauvegarde enregistrée avec succès.';
export const MESSAGE_BACKUP_READ_FAILED = 'Erreur lors de la lecture de la sauvegarde.';

export interface BackupSteps {
  read(): Promise<JsonAnswer>;
  targets: BackupTargets;
  show(text: string): void;
  now: Date;
}

/**
 * Reads the core's backup document and saves it as the day's backup file.
 * A failed read writes no file. Only a file written through the save-file
 * dialog is announced: a download is the web view's own business.
 */
export async function makeBackup(steps: BackupSteps): Promise<void> {
  const answer = await steps.read().catch(() => null);
  if (!answer?.ok) {
    steps.show(MESSAGE_BACKUP_READ_FAILED);
    return;
  }
  const saved = await saveBackupFile(backupFileText(answer.data), backupFileName(steps.now), steps.targets);
  if (saved === 'saved') steps.show(MESSAGE_BACKUP_SAVED);
}

/** The "Sauvegarde" button's action. */
export function runBackup(): Promise<void> {
  return makeBackup({
    read: () => requestJson(BACKUP_PATH),
    targets: windowTargets(),
    show: (text) => void showMessage(text),
    now: new Date(),
  });
}
