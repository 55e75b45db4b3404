import { useRef, useState } from 'preact/hooks';
import type { Dossier } from '../../calc/records';
import { nativeSettings } from '../../modes/settingsPort';
import { showMessage } from '../messageCenter';
import { actionPasswordAdmits, WRONG_PASSWORD, type GateAction } from './gateCheck';
import type { PasswordGateProps } from './PasswordGate';

interface GateState {
  dossier: Dossier;
  action: GateAction;
}

/** The password gate of the row actions: which dossier and action it guards, and the typed text. */
export function usePasswordGate(onAdmitted: (action: GateAction, dossier: Dossier) => void) {
  const [guarded, setGuarded] = useState<GateState | null>(null);
  const [open, setOpen] = useState(false);
  const [typed, setTyped] = useState('');
  const [checking, setChecking] = useState(false);
  const busy = useRef(false);

  const openFor = (action: GateAction) => (dossier: Dossier) => {
    setGuarded({ dossier, action });
    setTyped('');
    setOpen(true);
  };

  const submit = async () => {
    if (!guarded || busy.current) return;
    busy.current = true;
    setChecking(true);
    try {
      if (!(await actionPasswordAdmits(typed, nativeSettings))) {
        void showMessage(WRONG_PASSWORD);
        return;
      }
      setOpen(false);
      onAdmitted(guarded.action, guarded.dossier);
    } finally {
      busy.current = false;
      setChecking(false);
    }
  };

  const dialog: PasswordGateProps = {
    open,
    action: guarded?.action ?? 'edit',
    typed,
    checking,
    onType: setTyped,
    onSubmit: () => void submit(),
    onClose: () => setOpen(false),
  };
  return { openFor, dialog };
}
