import { useRef, useState } from 'preact/hooks';
import { actionPasswordAdmits, WRONG_PASSWORD } from '../../dialogs/passwordGate/gateCheck';
import type { PasswordGateProps } from '../../dialogs/passwordGate/PasswordGate';
import { showMessage } from '../../dialogs/messageCenter';
import { nativeSettings } from '../../modes/settingsPort';

/**
 * The action password before a deletion in the register, as before a
 * dossier's: `guard(run)` opens the gate, and `run` goes only once the typed
 * password is admitted. A check that answers once the gate was closed runs nothing.
 */
export function useDeletionGate() {
  const [open, setOpen] = useState(false);
  const [typed, setTyped] = useState('');
  const [checking, setChecking] = useState(false);
  const pending = useRef<(() => void) | null>(null);
  const opening = useRef(0);

  const close = () => {
    opening.current += 1;
    pending.current = null;
    setOpen(false);
  };

  const guard = (run: () => void) => {
    opening.current += 1;
    pending.current = run;
    setTyped('');
    setOpen(true);
  };

  const submit = async () => {
    const run = pending.current;
    if (!run || checking) return;
    const mine = opening.current;
    setChecking(true);
    try {
      const admitted = await actionPasswordAdmits(typed, nativeSettings);
      if (mine !== opening.current) return;
      if (!admitted) {
        void showMessage(WRONG_PASSWORD);
        return;
      }
      close();
      run();
    } finally {
      setChecking(false);
    }
  };

  const dialog: PasswordGateProps = { open, action: 'delete', typed, checking, onType: setTyped, onSubmit: () => void submit(), onClose: close };
  return { guard, dialog };
}
