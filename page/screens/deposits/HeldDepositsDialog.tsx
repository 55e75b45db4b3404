import { X } from 'lucide-preact';
import { useEffect, useState } from 'preact/hooks';
import { DEPOSIT_KINDS, depositKindLabel, DOCUMENT_KIND } from '../../calc/depositKinds';
import { formatAmount, formatDate } from '../../calc/format';
import { DialogFrame } from '../../dialogs/DialogFrame';
import { showMessage } from '../../dialogs/messageCenter';
import { DEPOSITS_READ_FAILED } from './depositEntry';
import { readHeldDeposits, type HeldDeposits } from './depositRequests';

export const HELD_DEPOSITS_TITLE = 'Cautions détenues';

/** Every deposit the agency holds and owes back, oldest first, with what it holds per kind. Read at each opening. */
export function HeldDepositsDialog({ open, onClose }: { open: boolean; onClose: () => void }) {
  const [held, setHeld] = useState<HeldDeposits | null>(null);
  useEffect(() => {
    if (!open) return undefined;
    let current = true;
    setHeld(null);
    void readHeldDeposits().then((read) => {
      if (!current) return;
      if (read) setHeld(read);
      else void showMessage(DEPOSITS_READ_FAILED);
    });
    return () => {
      current = false;
    };
  }, [open]);
  const kinds = held ? DEPOSIT_KINDS.filter((kind) => (held.totals[kind]?.count ?? 0) > 0) : [];
  return (
    <DialogFrame open={open} onClose={onClose} width="48rem" label={HELD_DEPOSITS_TITLE} testId="held-deposits">
      <div class="flex flex-col gap-4">
        <header class="flex items-center justify-between gap-3">
          <h2 class="text-xl font-black tracking-tight">{HELD_DEPOSITS_TITLE}</h2>
          <button type="button" class="rounded-full p-2 text-slate-500 hover:bg-slate-100" aria-label="Fermer" title="Fermer" onClick={onClose}>
            <X size={20} />
          </button>
        </header>
        {held && held.deposits.length === 0 && <p class="text-sm text-slate-600">Aucune caution détenue.</p>}
        {held && kinds.length > 0 && (
          <ul class="flex flex-wrap gap-2" data-testid="held-totals">
            {kinds.map((kind) => (
              <li key={kind} class="rounded-xl border border-slate-900/10 bg-slate-50 px-3 py-1 text-sm" data-kind={kind}>
                <span class="font-black">{depositKindLabel(kind)}</span> ·{' '}
                {kind === DOCUMENT_KIND ? `${held.totals[kind].count} document(s)` : formatAmount(held.totals[kind].amount)}
              </li>
            ))}
          </ul>
        )}
        {held && held.deposits.length > 0 && (
          <table class="w-full text-sm" data-testid="held-table">
            <thead>
              <tr class="text-left text-xs uppercase">
                <th>Date</th>
                <th>Client</th>
                <th>Type</th>
                <th>Caution</th>
                <th>Référence</th>
              </tr>
            </thead>
            <tbody>
              {held.deposits.map((deposit) => (
                <tr key={deposit.id} data-testid="held-deposit">
                  <td class="font-mono">{formatDate(deposit.deposit_date)}</td>
                  <td class="font-bold uppercase">{deposit.rental_name ?? '—'}</td>
                  <td>{depositKindLabel(deposit.kind)}</td>
                  <td class="font-mono">{deposit.kind === DOCUMENT_KIND ? deposit.document : formatAmount(deposit.amount)}</td>
                  <td>{deposit.reference || '—'}</td>
                </tr>
              ))}
            </tbody>
          </table>
        )}
      </div>
    </DialogFrame>
  );
}
