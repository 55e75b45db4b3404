import { LabelledInput } from '../blocks';

interface PasswordBoxProps {
  current: string;
  onCurrent: (text: string) => void;
  password: string;
  onPassword: (text: string) => void;
  onSave: () => void;
}

/** A new action password, saved on its own once the current one is given. */
export function PasswordBox({ current, onCurrent, password, onPassword, onSave }: PasswordBoxProps) {
  return (
    <div class="flex flex-col gap-3 rounded-2xl border border-slate-200 bg-slate-50/70 p-4">
      <LabelledInput caption="Mot de passe actuel" type="password" value={current} onChange={onCurrent} />
      <LabelledInput caption="Mot de passe modification / suppression" type="password" value={password} onChange={onPassword} />
      <button type="button" class="secondary-action rounded-xl px-3 py-3 text-sm font-black" onClick={onSave}>
        Enregistrer mot de passe
      </button>
    </div>
  );
}
