/** The parts of the File System Access API that a backup uses. */
export interface WritableFile {
  write(data: Blob): Promise<void>;
  close(): Promise<void>;
}

export interface SaveFileHandle {
  createWritable(): Promise<WritableFile>;
}

export interface SavePickerOptions {
  suggestedName: string;
  types: { description: string; accept: Record<string, string[]> }[];
}

export type SaveFilePicker = (options: SavePickerOptions) => Promise<SaveFileHandle>;

/** Where a backup can go: the system's save-file dialog when the web view offers one, else a download. */
export interface BackupTargets<Content extends BlobPart = string> {
  picker: SaveFilePicker | undefined;
  download(text: Content, fileName: string, mediaType?: string): void;
}

export type BackupSaved = 'saved' | 'cancelled' | 'downloaded';

export const JSON_MEDIA_TYPE = 'application/json';

/** What a saved file is: how the save-file dialog names its type, its media type and its extension. */
export interface SavedFileKind {
  description: string;
  mediaType: string;
  extension: string;
}

export const JSON_FILE: SavedFileKind = { description: 'Fichier JSON', mediaType: JSON_MEDIA_TYPE, extension: '.json' };

export function pickerOptions(fileName: string, kind: SavedFileKind = JSON_FILE): SavePickerOptions {
  return { suggestedName: fileName, types: [{ description: kind.description, accept: { [kind.mediaType]: [kind.extension] } }] };
}

function isCancel(failure: unknown): boolean {
  return typeof failure === 'object' && failure !== null && (failure as { name?: unknown }).name === 'AbortError';
}

async function writeThroughPicker(picker: SaveFilePicker, text: BlobPart, fileName: string, kind: SavedFileKind): Promise<void> {
  const handle = await picker(pickerOptions(fileName, kind));
  const file = await handle.createWritable();
  await file.write(new Blob([text], { type: kind.mediaType }));
  await file.close();
}

/**
 * Writes the backup text (or another file's, of the kind given) to the file
 * the user picks. A cancelled dialog writes nothing; a missing or failing
 * dialog hands the text to the web view as a download under the same name.
 */
export async function saveBackupFile<Content extends BlobPart = string>(text: Content, fileName: string, targets: BackupTargets<Content>, kind: SavedFileKind = JSON_FILE): Promise<BackupSaved> {
  if (targets.picker) {
    try {
      await writeThroughPicker(targets.picker, text, fileName, kind);
      return 'saved';
    } catch (failure) {
      if (isCancel(failure)) return 'cancelled';
      console.warn('VORA : enregistrement par la boîte de dialogue impossible, téléchargement à la place.', failure);
    }
  }
  targets.download(text, fileName, kind.mediaType);
  return 'downloaded';
}
