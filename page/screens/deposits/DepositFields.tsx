import { DEPOSIT_KINDS, depositKindLabel, DOCUMENT_KIND, type DepositKind } from '../../calc/depositKinds';
import { LabelledInput } from '../../dialogs/blocks';
import type { DepositEntry } from './depositEntry';

interface DepositFieldsProps {
  entry: DepositEntry;
  onChange: (entry: DepositEntry) => void;
}

/** The kind of a deposit, then its amount or the document left, and its reference. */
export function DepositFields({ entry, onChange }: DepositFieldsProps) {
  return (
    <div class="grid grid-cols-1 gap-3 md:grid-cols-3" data-testid="deposit-fields">
      <label class="block">
        <span class="label-mini">Type de caution</span>
        <select
          class="input-dark w-full"
          aria-label="Type de caution"
          value={entry.kind}
          onChange={(event) => onChange({ ...entry, kind: (event.currentTarget as HTMLSelectElement).value as DepositKind | '' })}
        >
          {DEPOSIT_KINDS.map((kind) => (
            <option key={kind} value={kind}>
              {depositKindLabel(kind)}
            </option>
          ))}
        </select>
      </label>
      {entry.kind !== '' &&
        (entry.kind === DOCUMENT_KIND ? (
          <LabelledInput caption="Document laissé" value={entry.document} onChange={(document) => onChange({ ...entry, document })} />
        ) : (
          <LabelledInput caption="Montant de la caution" type="number" value={entry.amount} onChange={(amount) => onChange({ ...entry, amount })} />
        ))}
      {entry.kind !== '' && <LabelledInput caption="Référence" value={entry.reference} onChange={(reference) => onChange({ ...entry, reference })} />}
    </div>
  );
}
