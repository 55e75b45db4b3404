import { X } from 'lucide-preact';
import { SHORTCUT_LIST } from '../../screens/shortcuts';
import { DialogFrame, MESSAGE_LAYER } from '../DialogFrame';

export const SHORTCUT_LIST_TITLE = 'Raccourcis clavier';

/** Opened by "?" over any dialog, a message included: it is drawn above them all. */
const LIST_LAYER = MESSAGE_LAYER + 1;

/** The short list of the keys that work on the screen and in the dialogs. */
export function ShortcutListDialog({ open, onClose }: { open: boolean; onClose: () => void }) {
  return (
    <DialogFrame open={open} onClose={onClose} width="32rem" layer={LIST_LAYER} label={SHORTCUT_LIST_TITLE} testId="dialog-shortcuts">
      <div class="flex flex-col gap-4">
        <div class="flex items-start justify-between gap-3">
          <h2 class="text-lg font-black tracking-tight">{SHORTCUT_LIST_TITLE}</h2>
          <button type="button" class="rounded-xl p-2 hover:bg-slate-100" aria-label="Fermer" title="Fermer" onClick={onClose}>
            <X size={18} />
          </button>
        </div>
        <table class="w-full text-sm">
          <thead>
            <tr>
              <th scope="col" class="pb-2 text-left text-[10px] font-black uppercase tracking-wider text-slate-600">Touche</th>
              <th scope="col" class="pb-2 text-left text-[10px] font-black uppercase tracking-wider text-slate-600">Action</th>
            </tr>
          </thead>
          <tbody>
            {SHORTCUT_LIST.map(({ keys, does }) => (
              <tr key={keys} class="border-t border-slate-200">
                <td class="py-2 pr-3 align-top font-mono font-black whitespace-nowrap">{keys}</td>
                <td class="py-2">{does}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </DialogFrame>
  );
}
