import { Download, Upload } from 'lucide-preact';
import { useRef } from 'preact/hooks';
import { restoreFromFile, restoreSteps } from './restoreRentals';
import { runBackup } from './runBackup';

const BUTTON_LOOK =
  'secondary-action flex items-center justify-center gap-2 rounded-xl px-3 py-3 text-sm font-black';

interface BackupButtonsProps {
  /** The data reload and the rate and tab load, run after a restore. */
  reloadAll: () => Promise<void>;
  closeDialog: () => void;
}

/** "Sauvegarde" and "Restauration", with the hidden chooser of the file to restore. */
export function BackupButtons({ reloadAll, closeDialog }: BackupButtonsProps) {
  const chooser = useRef<HTMLInputElement>(null);
  const fileChosen = () => {
    const input = chooser.current;
    const file = input?.files?.[0];
    if (!input || !file) return;
    void restoreFromFile(file, restoreSteps(input, reloadAll, closeDialog));
  };
  return (
    <div class="grid grid-cols-2 gap-2">
      <button type="button" class={BUTTON_LOOK} onClick={() => void runBackup()}>
        <Download size={16} />
        Sauvegarde
      </button>
      <button type="button" class={BUTTON_LOOK} onClick={() => chooser.current?.click()}>
        <Upload size={16} />
        Restauration
      </button>
      <input ref={chooser} type="file" accept="application/json" class="hidden" data-testid="restore-file" onChange={fileChosen} />
    </div>
  );
}
