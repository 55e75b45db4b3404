import { useCallback, useRef, useState } from 'preact/hooks';
import type { Dossier } from '../../calc/records';
import { askDossiersBack, type AskedReadBack } from '../../screens/askedReadBack';
import { entryForAllDues, entryForSimple, freshEntry, type PaymentEntry, type PaymentKind } from './paymentEntry';
import type { PaymentDialogProps } from './PaymentDialog';
import { recordPayment } from './recordPayment';

/**
 * The payment dialog's state on the main screen: the dossier being paid (none
 * while closed), the kind of payment and the entry. Closing keeps kind and
 * entry; opening starts afresh. A payment touches its own dossier only, which
 * alone is read back afterwards.
 */
export function usePaymentDialog(reloadDossiers: (ids: number[], asked?: AskedReadBack) => Promise<void>): {
  open: (dossier: Dossier) => void;
  dialog: PaymentDialogProps;
} {
  const [target, setTarget] = useState<Dossier | null>(null);
  const [kind, setKind] = useState<PaymentKind>('simple');
  const [entry, setEntry] = useState<PaymentEntry>(() => freshEntry());
  const sending = useRef(false);

  const reset = () => {
    setKind('simple');
    setEntry(freshEntry());
  };
  const open = useCallback((dossier: Dossier) => {
    setTarget(dossier);
    reset();
  }, []);
  const close = useCallback(() => setTarget(null), []);

  const chooseKind = (chosen: PaymentKind) => {
    if (!target) return;
    setKind(chosen);
    setEntry((current) => (chosen === 'allDues' ? entryForAllDues(current, target) : entryForSimple(current)));
  };

  const submit = async () => {
    if (!target || sending.current) return;
    sending.current = true;
    try {
      await recordPayment(target, kind, entry, {
        closeDialog: () => {
          setTarget(null);
          reset();
        },
        askReadBack: () => askDossiersBack([target.id]),
        reload: (asked) => reloadDossiers([target.id], asked),
      });
    } finally {
      sending.current = false;
    }
  };

  return {
    open,
    dialog: { dossier: target, kind, entry, onChooseKind: chooseKind, onEntryChange: setEntry, onClose: close, onSubmit: submit },
  };
}
