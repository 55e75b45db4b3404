import { saveBackupFile, type BackupTargets, type SavedFileKind } from '../dialogs/backup/saveBackupFile';
import { windowTargets } from '../dialogs/backup/windowTargets';
import { showMessage } from '../dialogs/messageCenter';

export const CSV_FILE: SavedFileKind = { description: 'Fichier CSV', mediaType: 'text/csv', extension: '.csv' };
export const MESSAGE_CSV_SAVED = 'Fichier CSV enregistré avec succès.';

export interface CsvTargets {
  targets: BackupTargets;
  show(text: string): void;
}

const windowCsvTargets = (): CsvTargets => ({ targets: windowTargets(), show: (text) => void showMessage(text) });

/**
 * Saves a CSV text the way the backup is saved: through the system's
 * save-file dialog where the web view has one (announced once written),
 * else as a download; a cancelled dialog writes nothing.
 */
export async function saveCsvFile(text: string, fileName: string, where: CsvTargets = windowCsvTargets()): Promise<void> {
  const saved = await saveBackupFile(text, fileName, where.targets, CSV_FILE);
  if (saved === 'saved') where.show(MESSAGE_CSV_SAVED);
}
