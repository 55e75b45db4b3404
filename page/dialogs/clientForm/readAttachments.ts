function readAsDataUrl(file: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => (typeof reader.result === 'string' ? resolve(reader.result) : reject(new Error('lecture vide')));
    reader.onerror = () => reject(reader.error ?? new Error('lecture impossible'));
    reader.readAsDataURL(file);
  });
}

/**
 * Reads every chosen file at the same time as a data URL; answers them in the
 * order of the files, or null when one of them cannot be read (then nothing
 * of that choice is kept).
 */
export async function readAttachments(files: readonly Blob[]): Promise<string[] | null> {
  try {
    return await Promise.all(files.map(readAsDataUrl));
  } catch (failure) {
    console.error('VORA : lecture des pièces justificatives impossible.', failure);
    return null;
  }
}
