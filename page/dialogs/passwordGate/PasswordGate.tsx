import { X } from 'lucide-preact';
import { LabelledInput } from '../blocks';
import { DialogFrame } from '../DialogFrame';
import type { GateAction } from './gateCheck';

const TITLE: Record<GateAction, string> = {
  edit: 'Protection modification',
  delete: 'Protection suppression',
  undo: 'Protection annulation',
  copy: 'Protection restauration de copie',
  history: 'Protection suppression d’historique',
  restore: 'Protection restauration',
  reset: 'Protection réinitialisation',
  deposit: 'Protection retenue de caution',
};

export interface PasswordGateProps {
  open: boolean;
  action: GateAction;
  typed: string;
  checking: boolean;
  onType: (text: string) => void;
  onSubmit: () => void;
  onClose: () => void;
}

/** Asks the action password before a change of money records: an edit, a deletion, an undo, a restore, a reset or a deposit partly kept. */
export function PasswordGate({ open, action, typed, checking, onType, onSubmit, onClose }: PasswordGateProps) {
  const submit = (event: Event) => {
    event.preventDefault();
    if (!checking) onSubmit();
  };
  return (
    <DialogFrame open={open} onClose={onClose} width="28rem" label={TITLE[action]} testId="dialog-passwordGate">
      <form class="flex flex-col gap-4" onSubmit={submit}>
        <div class="flex items-start justify-between gap-3">
          <div>
            <h2 class="text-lg font-black tracking-tight">{TITLE[action]}</h2>
            <p class="text-sm text-slate-600">Saisissez le mot de passe configuré.</p>
          </div>
          <button type="button" class="rounded-xl p-2 hover:bg-slate-100" aria-label="Fermer" onClick={onClose}>
            <X size={18} />
          </button>
        </div>
        <LabelledInput caption="Mot de passe Action" type="password" required autoFocus value={typed} onChange={onType} />
        <div class="flex gap-3">
          <button type="button" class="btn-dark" onClick={onClose}>
            Annuler
          </button>
          <button type="submit" class="btn-light" disabled={checking} aria-busy={checking}>
            Valider
          </button>
        </div>
      </form>
    </DialogFrame>
  );
}
