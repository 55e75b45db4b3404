import { useEffect, useRef, useState } from 'preact/hooks';
import { nativeSettings } from '../../modes/settingsPort';
import { showMessage } from '../messageCenter';
import { currentGate, subscribeToGates, type PendingGate } from './gateCenter';
import { actionPasswordAdmits, WRONG_PASSWORD } from './gateCheck';
import { PasswordGate } from './PasswordGate';

/**
 * The password gate of the actions that replace or prune money records
 * (history deletion, restore, reset, restore of a copy, a deposit given back with a part kept). A wrong password is told and keeps
 * the gate open with what was typed; closing it answers no.
 */
export function GateCenterDialog() {
  const [pending, setPending] = useState<PendingGate | null>(currentGate());
  const [typed, setTyped] = useState('');
  const [checking, setChecking] = useState(false);
  const busy = useRef(false);
  useEffect(
    () =>
      subscribeToGates((next) => {
        setTyped('');
        setPending(next);
      }),
    [],
  );

  const submit = async () => {
    if (!pending || busy.current) return;
    busy.current = true;
    setChecking(true);
    try {
      const admitted = await actionPasswordAdmits(typed, nativeSettings);
      if (currentGate() !== pending) return;
      if (admitted) pending.answer(true);
      else void showMessage(WRONG_PASSWORD);
    } finally {
      busy.current = false;
      setChecking(false);
    }
  };

  return (
    <PasswordGate
      open={pending !== null}
      action={pending?.action ?? 'restore'}
      typed={typed}
      checking={checking}
      onType={setTyped}
      onSubmit={() => void submit()}
      onClose={() => pending?.answer(false)}
    />
  );
}
