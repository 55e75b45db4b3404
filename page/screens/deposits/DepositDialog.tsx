import { Printer, X } from 'lucide-preact';
import { depositKindLabel, DOCUMENT_KIND, type Deposit } from '../../calc/depositKinds';
import { formatAmount, formatDate } from '../../calc/format';
import type { Dossier } from '../../calc/records';
import { LabelledInput } from '../../dialogs/blocks';
import { DialogFrame } from '../../dialogs/DialogFrame';
import { DepositFields } from './DepositFields';
import type { DepositEntry, ReturnEntry } from './depositEntry';

export const DEPOSIT_DIALOG_TITLE = 'Caution';

export interface DepositDialogProps {
  open: boolean;
  dossier: Dossier | null;
  /** The dossier's deposits, null while they are read. */
  deposits: Deposit[] | null;
  entry: DepositEntry;
  date: string;
  /** The deposit being given back, with the return as typed. */
  returning: { deposit: Deposit; entry: ReturnEntry } | null;
  busy: boolean;
  onEntry: (entry: DepositEntry) => void;
  onDate: (date: string) => void;
  onTake: () => void;
  onStartReturn: (deposit: Deposit) => void;
  onReturnEntry: (entry: ReturnEntry) => void;
  onReturnedAmount: (text: string) => void;
  onReturn: () => void;
  onCancelReturn: () => void;
  onReceipt: (deposit: Deposit) => void;
  onClose: () => void;
}

function what(deposit: Deposit): string {
  return deposit.kind === DOCUMENT_KIND ? deposit.document || 'Document' : formatAmount(deposit.amount);
}

function returnText(deposit: Deposit): string {
  if (deposit.returned_date === null) return 'Détenue';
  const kept = deposit.kept_amount > 0 ? ` · retenu ${formatAmount(deposit.kept_amount)} (${deposit.kept_reason ?? ''})` : '';
  const given = deposit.kind === DOCUMENT_KIND ? 'document rendu' : `rendu ${formatAmount(deposit.returned_amount)}`;
  return `Rendue le ${formatDate(deposit.returned_date)} : ${given}${kept}`;
}

function DepositLine({ deposit, onStartReturn, onReceipt }: { deposit: Deposit; onStartReturn: () => void; onReceipt: () => void }) {
  const held = deposit.returned_date === null;
  return (
    <li class="flex flex-wrap items-center gap-x-3 gap-y-1 rounded-xl border border-slate-900/10 bg-white p-2 text-sm" data-testid="deposit-line" data-held={held ? 'true' : 'false'}>
      <span class="font-mono">{formatDate(deposit.deposit_date)}</span>
      <span class="font-black">{depositKindLabel(deposit.kind)}</span>
      <span class="font-mono font-bold">{what(deposit)}</span>
      {deposit.reference && <span class="text-xs">Réf. {deposit.reference}</span>}
      <span class={`text-xs font-bold ${held ? 'text-amber-700' : 'text-slate-500'}`} data-testid="deposit-state">
        {returnText(deposit)}
      </span>
      <span class="ml-auto flex gap-2">
        <button type="button" class="rounded-full p-1.5 hover:bg-slate-100" aria-label={held ? 'Imprimer le reçu de caution' : 'Imprimer le reçu de restitution'} title={held ? 'Imprimer le reçu de caution' : 'Imprimer le reçu de restitution'} onClick={onReceipt}>
          <Printer size={14} />
        </button>
        {held && (
          <button type="button" class="btn-light" onClick={onStartReturn}>
            Rendre la caution
          </button>
        )}
      </span>
    </li>
  );
}

function ReturnForm({ props }: { props: DepositDialogProps }) {
  const { deposit, entry } = props.returning!;
  const money = deposit.kind !== DOCUMENT_KIND;
  const keeping = Number(entry.kept || 0) > 0;
  const submit = (event: Event) => {
    event.preventDefault();
    if (!props.busy) props.onReturn();
  };
  return (
    <form class="flex flex-col gap-3 rounded-2xl border border-amber-300 bg-amber-50 p-3" onSubmit={submit} data-testid="deposit-return-form">
      <h3 class="text-sm font-black uppercase">Rendre la caution · {what(deposit)}</h3>
      <div class="grid grid-cols-1 gap-3 md:grid-cols-3">
        <LabelledInput caption="Date de restitution" type="date" value={entry.date} onChange={(date) => props.onReturnEntry({ ...entry, date })} />
        {money && <LabelledInput caption="Montant rendu" type="number" value={entry.returned} onChange={props.onReturnedAmount} />}
        {money && <LabelledInput caption="Montant retenu" type="number" value={entry.kept} onChange={(kept) => props.onReturnEntry({ ...entry, kept })} />}
      </div>
      {keeping && <LabelledInput caption="Raison de la retenue" value={entry.reason} onChange={(reason) => props.onReturnEntry({ ...entry, reason })} />}
      <div class="flex gap-3">
        <button type="button" class="btn-dark" onClick={props.onCancelReturn}>
          Annuler
        </button>
        <button type="submit" class="btn-light" disabled={props.busy} aria-busy={props.busy}>
          Valider la restitution
        </button>
      </div>
    </form>
  );
}

/** A dossier's deposits: those held and those given back, a new one to take, and the return of one held. */
export function DepositDialog(props: DepositDialogProps) {
  const { open, dossier, deposits, entry, date, busy, onClose } = props;
  const take = (event: Event) => {
    event.preventDefault();
    if (!busy) props.onTake();
  };
  return (
    <DialogFrame open={open} onClose={onClose} width="48rem" label={DEPOSIT_DIALOG_TITLE} testId="deposit-dialog">
      <div class="flex flex-col gap-4">
        <header class="flex items-start justify-between gap-3">
          <div>
            <h2 class="text-xl font-black tracking-tight">{DEPOSIT_DIALOG_TITLE}</h2>
            <p class="text-sm font-semibold uppercase">
              {dossier?.name} · {dossier?.brand}
            </p>
          </div>
          <button type="button" class="rounded-full p-2 text-slate-500 hover:bg-slate-100" aria-label="Fermer" title="Fermer" onClick={onClose}>
            <X size={20} />
          </button>
        </header>
        <section aria-busy={deposits ? undefined : 'true'}>
          {deposits && deposits.length === 0 && <p class="text-sm text-slate-600">Aucune caution sur ce dossier.</p>}
          {deposits && deposits.length > 0 && (
            <ul class="flex flex-col gap-2" data-testid="deposit-list">
              {deposits.map((deposit) => (
                <DepositLine key={deposit.id} deposit={deposit} onStartReturn={() => props.onStartReturn(deposit)} onReceipt={() => props.onReceipt(deposit)} />
              ))}
            </ul>
          )}
        </section>
        {props.returning && <ReturnForm props={props} />}
        <form class="flex flex-col gap-3 rounded-2xl border border-slate-900/10 bg-slate-50 p-3" onSubmit={take} data-testid="deposit-take-form">
          <h3 class="text-sm font-black uppercase">Nouvelle caution</h3>
          <DepositFields entry={entry} onChange={props.onEntry} />
          <div class="grid grid-cols-1 gap-3 md:grid-cols-3">
            <LabelledInput caption="Date" type="date" value={date} onChange={props.onDate} />
          </div>
          <button type="submit" class="btn-light self-start" disabled={busy || entry.kind === ''}>
            Enregistrer la caution
          </button>
        </form>
      </div>
    </DialogFrame>
  );
}
