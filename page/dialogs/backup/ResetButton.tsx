import { RotateCcw } from 'lucide-preact';
import { resetAllData, resetSteps } from './resetAllData';

interface ResetButtonProps {
  reload: () => Promise<void>;
  closeDialog: () => void;
}

/** The reset of all rental data, set apart and faded at the foot of the settings dialog. */
export function ResetButton({ reload, closeDialog }: ResetButtonProps) {
  return (
    <div class="mt-2 border-t border-slate-200 pt-4 opacity-60 transition-opacity hover:opacity-100 has-[:focus-visible]:opacity-100" data-testid="reset-zone">
      <button
        type="button"
        class="flex items-center gap-2 rounded-xl bg-red-600 px-3 py-2 text-xs font-black text-white hover:bg-red-700"
        onClick={() => void resetAllData(resetSteps(reload, closeDialog))}
      >
        <RotateCcw size={14} />
        Réinitialiser toutes les données
      </button>
      <p class="mt-2 text-xs font-bold text-red-600">Attention : supprime les clients, contrats et historiques. Action irréversible.</p>
    </div>
  );
}
