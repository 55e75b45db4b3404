import { X } from 'lucide-preact';
import { useEffect, useState } from 'preact/hooks';
import { PAYMENT_METHODS, paymentMethodLabel, takesReference, type PaymentMethod } from '../../calc/paymentMethods';
import type { Dossier } from '../../calc/records';
import { LabelledInput } from '../blocks';
import { DialogFrame } from '../DialogFrame';
import { isDailyDossier, shownFields, type PaymentEntry, type PaymentKind } from './paymentEntry';
import { remainingTiles } from './remainingTiles';

export interface PaymentDialogProps {
  /** The dossier being paid; none while the dialog is closed. */
  dossier: Dossier | null;
  kind: PaymentKind;
  entry: PaymentEntry;
  onChooseKind: (kind: PaymentKind) => void;
  onEntryChange: (entry: PaymentEntry) => void;
  onClose: () => void;
  onSubmit: () => void;
}

const KINDS: { kind: PaymentKind; label: string }[] = [
  { kind: 'simple', label: 'Paiement simple' },
  { kind: 'allDues', label: 'Tous les dus' },
];

function KindButtons({ kind, onChoose }: { kind: PaymentKind; onChoose: (kind: PaymentKind) => void }) {
  return (
    <div class="grid grid-cols-2 gap-2">
      {KINDS.map((choice) => (
        <button
          key={choice.kind}
          type="button"
          class={`choice-btn ${kind === choice.kind ? 'choice-active' : ''}`}
          aria-pressed={kind === choice.kind}
          onClick={() => onChoose(choice.kind)}
        >
          {choice.label}
        </button>
      ))}
    </div>
  );
}

/** "Mode de paiement", and for every mode but cash its "Référence". */
function MeansFields({ entry, onEntryChange }: { entry: PaymentEntry; onEntryChange: (entry: PaymentEntry) => void }) {
  return (
    <>
      <label class="block">
        <span class="label-mini">Mode de paiement</span>
        <select
          class="input-dark w-full"
          value={entry.method}
          onChange={(event) => onEntryChange({ ...entry, method: (event.currentTarget as HTMLSelectElement).value as PaymentMethod })}
        >
          {PAYMENT_METHODS.map((method) => (
            <option key={method} value={method}>
              {paymentMethodLabel(method)}
            </option>
          ))}
        </select>
      </label>
      {takesReference(entry.method) && (
        <LabelledInput caption="Référence" value={entry.reference} onChange={(reference) => onEntryChange({ ...entry, reference })} />
      )}
    </>
  );
}

function PaymentForm({ dossier, kind, entry, onChooseKind, onEntryChange, onClose, onSubmit }: PaymentDialogProps & { dossier: Dossier }) {
  // While all dues are paid the amount and note fields stay as shown: typing there
  // changes nothing, and the redraw puts the shown value back.
  const [, redraw] = useState(0);
  const allDues = kind === 'allDues';
  const shown = shownFields(kind, entry, dossier);
  const edit = (field: keyof PaymentEntry) => (text: string) => {
    if (allDues && field !== 'date') redraw((count) => count + 1);
    else onEntryChange({ ...entry, [field]: text });
  };
  const submit = (event: Event) => {
    event.preventDefault();
    onSubmit();
  };
  return (
    <form class="flex flex-col gap-4" onSubmit={submit}>
      <div class="flex items-start justify-between gap-3">
        <div>
          <h2 class="text-lg font-black tracking-tight">Versement client</h2>
          <p class="text-xs font-bold tracking-wider text-slate-500">{dossier.name}</p>
        </div>
        <button type="button" class="rounded-xl p-2 hover:bg-slate-100" aria-label="Fermer" onClick={onClose}>
          <X size={18} />
        </button>
      </div>
      {!isDailyDossier(dossier) && <KindButtons kind={kind} onChoose={onChooseKind} />}
      <LabelledInput caption="Date de versement" type="date" value={entry.date} onChange={edit('date')} />
      <LabelledInput caption={allDues ? 'Montant de tous les dus restants' : 'Montant versé'} type="number" value={shown.amount} onChange={edit('amount')} autoFocus />
      <LabelledInput caption="Note" value={shown.note} onChange={edit('note')} />
      <MeansFields entry={entry} onEntryChange={onEntryChange} />
      <div class="grid grid-cols-2 gap-2">
        {remainingTiles(dossier).map((tile) => (
          <div key={tile.caption} data-testid="payment-tile" class="rounded-xl border border-slate-200 bg-slate-50 px-3 py-2 text-xs">
            <span class="font-bold text-slate-500">{tile.caption}</span>
            <strong class="font-black">{tile.value}</strong>
          </div>
        ))}
      </div>
      <p class="text-xs font-semibold text-slate-600">Le paiement total clôture automatiquement le contrat quand le reste arrive à 0.</p>
      <div class="flex gap-3">
        <button type="button" class="btn-dark" onClick={onClose}>
          Annuler
        </button>
        <button type="submit" class="btn-light">
          Valider versement
        </button>
      </div>
    </form>
  );
}

/** The payment of a dossier, opened from its row's "Versement" button. */
export function PaymentDialog(props: PaymentDialogProps) {
  // The last dossier stays drawn while the dialog fades out.
  const [shown, setShown] = useState<Dossier | null>(props.dossier);
  useEffect(() => {
    if (props.dossier) setShown(props.dossier);
  }, [props.dossier]);
  const dossier = props.dossier ?? shown;
  return (
    <DialogFrame open={props.dossier !== null} onClose={props.onClose} width="28rem" label="Versement client" testId="dialog-payment">
      {dossier && <PaymentForm {...props} dossier={dossier} />}
    </DialogFrame>
  );
}
