import { FileSpreadsheet } from 'lucide-preact';
import { useState } from 'preact/hooks';
import { ImportDialog } from './ImportDialog';
import { IMPORT_TITLE } from './importTexts';

/** "Importer depuis un tableur", in the backup and restore section of the settings. */
export function ImportButton({ reloadAll }: { reloadAll: () => Promise<void> }) {
  const [open, setOpen] = useState(false);
  return (
    <>
      <button type="button" class="secondary-action mt-2 flex w-full items-center justify-center gap-2 rounded-xl px-3 py-3 text-sm font-black" onClick={() => setOpen(true)}>
        <FileSpreadsheet size={16} />
        {IMPORT_TITLE}
      </button>
      <ImportDialog open={open} onClose={() => setOpen(false)} reloadAll={reloadAll} />
    </>
  );
}
