import { JSON_MEDIA_TYPE, type BackupTargets, type SaveFilePicker } from './saveBackupFile';

// The address of the last download stays valid until the next one, so that a
// host that asks where to save before it reads the file still finds it.
let lastDownloadUrl: string | null = null;

function downloadThroughLink(text: BlobPart, fileName: string, mediaType = JSON_MEDIA_TYPE): void {
  if (lastDownloadUrl) URL.revokeObjectURL(lastDownloadUrl);
  lastDownloadUrl = URL.createObjectURL(new Blob([text], { type: mediaType }));
  const link = document.createElement('a');
  link.href = lastDownloadUrl;
  link.download = fileName;
  link.hidden = true;
  document.body.appendChild(link);
  link.click();
  link.remove();
}

/** The web view's save-file dialog, when it has one, and its downloads. */
export function windowTargets(): BackupTargets<BlobPart> {
  const picker = (window as { showSaveFilePicker?: SaveFilePicker }).showSaveFilePicker;
  return {
    picker: typeof picker === 'function' ? (options) => picker.call(window, options) : undefined,
    download: downloadThroughLink,
  };
}
