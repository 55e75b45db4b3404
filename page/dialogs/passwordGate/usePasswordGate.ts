import { useRef, useState } from 'preact/hooks';
import type { Dossier } from '../../calc/records';
import { nativeSettings } from '../../modes/settingsPort';
import { showMessage } from '../messageCenter';
import { useOpeningReads } from '../openingReads';
import { actionPasswordAdmits, WRONG_PASSWORD, type GateAction } from './gateCheck';
import type { PasswordGateProps } from './PasswordGate';

interface GateState {
  dossier: Dossier;
  action: GateAction;
}

/**
 * The password gate of the row actions: which dossier and action it guards,
 * and the typed text. A check that answers once the gate was closed (or
 * opened on another row) admits nothing.
 */
export function usePasswordGate(onAdmitted: (action: GateAction, dossier: Dossier) => void) {
  const [guarded, setGuarded] = useState<GateState | null>(null);
  const [open, setOpen] = useState(false);
  const [typed, setTyped] = useState('');
  const [checking, setChecking] = useState(false);
  const busy = useRef(false);
  const openings = useOpeningReads<never>();

  const close = () => {
    openings.end();
    setOpen(false);
  };

  const openFor = (action: GateAction) => (dossier: Dossier) => {
    openings.begin();
    setGuarded({ dossier, action });
    setTyped('');
    setOpen(true);
  };

  const submit = async () => {
    if (!guarded || busy.current) return;
    busy.current = true;
    setChecking(true);
    const opening = openings.mark();
    try {
      const admitted = await actionPasswordAdmits(typed, nativeSettings);
      if (!openings.isCurrent(opening)) return;
      if (!admitted) {
        void showMessage(WRONG_PASSWORD);
        return;
      }
      close();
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
    onClose: close,
  };
  return { openFor, dialog };
}
