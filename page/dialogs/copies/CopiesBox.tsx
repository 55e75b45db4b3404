import { FolderOpen, HardDrive, RotateCcw } from 'lucide-preact';
import { useEffect, useState } from 'preact/hooks';
import { chooseFolder, DESKTOP_ONLY, hasDesktopCommands, openCopiesFolder } from '../../bridge/desktopCommands';
import { askConfirmation, showMessage } from '../messageCenter';
import { askActionPassword } from '../passwordGate/gateCenter';
import { chooseSecondFolder, readCopies, readSecondFolder, restoreCopy, type SecondFolderState, type StoredCopy } from './copiesPort';
import { countsLabel, madeAtLabel, MESSAGE_COPY_RESTORED, reasonLabel, restoreQuestion, secondFolderStatus, sizeLabel } from './copyTexts';

interface CopiesBoxProps {
  /** The settings dialog is open: the list is read at each opening. */
  open: boolean;
  /** The data reload and the rate and tab load, run after a restore. */
  reloadAll: () => Promise<void>;
  closeDialog: () => void;
}

const SMALL_BUTTON = 'secondary-action flex items-center justify-center gap-2 rounded-xl px-3 py-2 text-xs font-black';

function CopyRow({ copy, onRestore }: { copy: StoredCopy; onRestore: () => void }) {
  return (
    <li class="flex flex-wrap items-center justify-between gap-2 rounded-xl border border-slate-200 bg-white px-3 py-2" data-testid="copy-row">
      <div class="text-xs">
        <div class="font-black">
          {madeAtLabel(copy.made_at)} · {reasonLabel(copy.reason)}
        </div>
        <div class="text-slate-500">
          {sizeLabel(copy.size)} · {countsLabel(copy.counts)}
        </div>
      </div>
      <button type="button" class={SMALL_BUTTON} disabled={copy.counts === null} onClick={onRestore}>
        <RotateCcw size={14} />
        Restaurer cette copie
      </button>
    </li>
  );
}

/** "Copies automatiques": the copies with their restore, the copies folder and the second folder. */
export function CopiesBox({ open, reloadAll, closeDialog }: CopiesBoxProps) {
  const [copies, setCopies] = useState<StoredCopy[] | null>(null);
  const [failure, setFailure] = useState('');
  const [second, setSecond] = useState<SecondFolderState | null>(null);

  const refresh = async () => {
    const [listed, folder] = await Promise.all([readCopies(false), readSecondFolder()]);
    setCopies(listed.ok ? listed.value : []);
    setFailure(listed.ok ? '' : listed.error);
    setSecond(folder.ok ? folder.value : null);
  };
  useEffect(() => {
    if (open) void refresh();
  }, [open]);

  /** The action password first, then the copy's own question. */
  const restore = async (copy: StoredCopy) => {
    if (!(await askActionPassword('copy'))) return;
    if (!(await askConfirmation(restoreQuestion(copy)))) return;
    const restored = await restoreCopy(copy.name);
    if (!restored.ok) {
      void showMessage(`Erreur lors de la restauration de la copie : ${restored.error}`);
      return;
    }
    await reloadAll();
    closeDialog();
    void showMessage(MESSAGE_COPY_RESTORED);
  };
  const pickSecondFolder = async () => {
    if (!hasDesktopCommands()) return void showMessage(DESKTOP_ONLY);
    const folder = await chooseFolder().catch(() => null);
    if (folder === null) return;
    const chosen = await chooseSecondFolder(folder);
    if (!chosen.ok) return void showMessage(chosen.error);
    setSecond(chosen.value);
  };
  const dropSecondFolder = async () => {
    const dropped = await chooseSecondFolder('');
    if (dropped.ok) setSecond(dropped.value);
  };
  const showFolder = async () => {
    try {
      if (!(await openCopiesFolder())) void showMessage(DESKTOP_ONLY);
    } catch (failure) {
      void showMessage(String(failure));
    }
  };

  return (
    <section class="flex flex-col gap-3 rounded-2xl border border-slate-200 bg-slate-50/70 p-4" aria-label="Copies automatiques">
      <div class="flex flex-wrap items-center justify-between gap-2">
        <h3 class="flex items-center gap-2 text-sm font-black">
          <HardDrive size={16} />
          Copies automatiques
        </h3>
        <button type="button" class={SMALL_BUTTON} onClick={() => void showFolder()}>
          <FolderOpen size={14} />
          Ouvrir le dossier des copies
        </button>
      </div>
      {failure && <p class="text-xs font-bold text-red-600">{failure}</p>}
      {copies !== null && copies.length === 0 && !failure && <p class="text-xs text-slate-500">Aucune copie pour l’instant.</p>}
      <ul class="flex max-h-60 flex-col gap-2 overflow-y-auto">
        {(copies ?? []).map((copy) => (
          <CopyRow
            key={copy.name}
            copy={copy}
            onRestore={() => void restore(copy)}
          />
        ))}
      </ul>
      <div class="flex flex-col gap-2 border-t border-slate-200 pt-3" data-testid="second-folder">
        <div class="text-xs font-black">Second dossier (clé USB, dossier synchronisé)</div>
        {second?.folder && <div class="break-all text-xs font-bold">{second.folder}</div>}
        {second && <p class="text-xs text-slate-600">{secondFolderStatus(second)}</p>}
        <div class="flex flex-wrap gap-2">
          <button type="button" class={SMALL_BUTTON} onClick={() => void pickSecondFolder()}>
            Choisir le second dossier
          </button>
          {second?.folder && (
            <button type="button" class={SMALL_BUTTON} onClick={() => void dropSecondFolder()}>
              Ne plus copier dans ce dossier
            </button>
          )}
        </div>
      </div>
    </section>
  );
}
