import { useRef, useState } from 'preact/hooks';
import { todayDate } from '../../calc/dates';
import type { Deposit } from '../../calc/depositKinds';
import type { Dossier } from '../../calc/records';
import { showMessage } from '../../dialogs/messageCenter';
import { askActionPassword } from '../../dialogs/passwordGate/gateCenter';
import type { AgencyIdentity } from '../../modes/agencyIdentity';
import { printDepositReceipt } from '../../receipt/printDepositReceipt';
import type { DepositDialogProps } from './DepositDialog';
import {
  DEPOSIT_SAVE_FAILED,
  DEPOSITS_READ_FAILED,
  depositBody,
  fullReturn,
  NO_DEPOSIT,
  RETURN_SAVE_FAILED,
  returnBody,
  withReturned,
  type DepositEntry,
  type ReturnEntry,
} from './depositEntry';
import { readDossierDeposits, returnDeposit, takeDeposit } from './depositRequests';
import { giveBackDeposit } from './giveBackDeposit';

/**
 * The "Caution" dialog of a dossier row: the dossier's deposits read afresh at
 * each opening and after each change, a deposit taken, one given back. A
 * return that keeps anything asks the action password first. The dossier is
 * read back after each change, for its deposit_held.
 */
export function useDepositDialog(readBack: (dossierIds: number[]) => Promise<void>, agency: () => AgencyIdentity) {
  const [dossier, setDossier] = useState<Dossier | null>(null);
  const [open, setOpen] = useState(false);
  const [deposits, setDeposits] = useState<Deposit[] | null>(null);
  const [entry, setEntry] = useState<DepositEntry>({ ...NO_DEPOSIT, kind: 'especes' });
  const [date, setDate] = useState(todayDate());
  const [returning, setReturning] = useState<DepositDialogProps['returning']>(null);
  const [busy, setBusy] = useState(false);
  const opening = useRef(0);

  const refresh = async (shown: Dossier) => {
    const mark = opening.current;
    const read = await readDossierDeposits(shown.id);
    if (mark !== opening.current) return;
    if (read) setDeposits(read);
    else void showMessage(DEPOSITS_READ_FAILED);
  };

  const openFor = (shown: Dossier) => {
    opening.current += 1;
    setDossier(shown);
    setDeposits(null);
    setEntry({ ...NO_DEPOSIT, kind: 'especes' });
    setDate(todayDate());
    setReturning(null);
    setOpen(true);
    void refresh(shown);
  };

  const close = () => {
    opening.current += 1;
    setOpen(false);
  };

  const afterChange = async (shown: Dossier) => {
    await refresh(shown);
    readBack([shown.id]).catch((failure) => console.error('VORA : relecture du dossier impossible après la caution.', failure));
  };

  const run = async (work: () => Promise<void>) => {
    if (busy) return;
    setBusy(true);
    try {
      await work();
    } finally {
      setBusy(false);
    }
  };

  const take = () =>
    run(async () => {
      if (!dossier) return;
      const outcome = await takeDeposit(dossier.id, depositBody(entry, date), DEPOSIT_SAVE_FAILED);
      if (!outcome.ok) {
        void showMessage(outcome.message);
        return;
      }
      setEntry({ ...NO_DEPOSIT, kind: entry.kind });
      await afterChange(dossier);
    });

  const giveBack = () =>
    run(async () => {
      if (!dossier || !returning) return;
      const given = await giveBackDeposit(returning.entry, {
        passGate: () => askActionPassword('deposit'),
        send: () => returnDeposit(returning.deposit.id, returnBody(returning.entry), RETURN_SAVE_FAILED),
        show: (text) => void showMessage(text),
      });
      if (!given) return;
      setReturning(null);
      await afterChange(dossier);
    });

  const changeReturn = (change: (current: ReturnEntry, deposit: Deposit) => ReturnEntry) =>
    setReturning((current) => (current ? { ...current, entry: change(current.entry, current.deposit) } : current));

  const dialog: DepositDialogProps = {
    open,
    dossier,
    deposits,
    entry,
    date,
    returning,
    busy,
    onEntry: setEntry,
    onDate: setDate,
    onTake: () => void take(),
    onStartReturn: (deposit) => setReturning({ deposit, entry: fullReturn(deposit, todayDate()) }),
    onReturnEntry: (next) => changeReturn(() => next),
    onReturnedAmount: (text) => changeReturn((current, deposit) => withReturned(current, deposit, text)),
    onReturn: () => void giveBack(),
    onCancelReturn: () => setReturning(null),
    onReceipt: (deposit) => {
      if (dossier) printDepositReceipt({ deposit, clientName: dossier.name ?? '', vehicle: dossier.brand ?? '', agency: agency() });
    },
    onClose: close,
  };
  return { openFor, dialog };
}
