import { saveBackupFile, type BackupTargets, type SavedFileKind } from '../../dialogs/backup/saveBackupFile';
import { windowTargets } from '../../dialogs/backup/windowTargets';
import { MODEL_FILE_NAME, XLSX_MEDIA_TYPE, modelFile } from './modelFile';

export const XLSX_FILE: SavedFileKind = { description: 'Classeur Excel', mediaType: XLSX_MEDIA_TYPE, extension: '.xlsx' };

/** The model file, saved as the backup is: the save-file dialog where there is one, else a download. */
export async function saveModelFile(targets: BackupTargets<Blob> = windowTargets()): Promise<void> {
  await saveBackupFile(await modelFile(), MODEL_FILE_NAME, targets, XLSX_FILE);
}
