import { Upload, X } from 'lucide-preact';
import { useRef } from 'preact/hooks';
import { DialogFrame } from '../DialogFrame';
import { AttachmentThumbnails } from './AttachmentThumbnails';
import { typedCin, typedName, type ClientEntry, type ClientTextField } from './clientEntry';
import { RuledInput } from './RuledInput';

export const CLIENT_FORM_TITLE = 'RENSEIGNEMENT CLIENT LOCATION';

export interface ClientFormProps {
  open: boolean;
  tabLabel: string;
  entry: ClientEntry;
  onChange: (fields: Partial<ClientEntry>) => void;
  onAddFiles: (files: File[]) => void;
  /** Takes the attachment at this place of the entry's list out of the entry. */
  onRemovePiece: (index: number) => void;
  onSubmit: () => void;
  onClose: () => void;
}

interface FieldSpec {
  field: ClientTextField;
  caption: string;
  type?: 'date';
  required?: boolean;
  rule?: (text: string) => string;
}

/** The fields drawn in two columns on wide windows; the address comes below them. */
const FIELDS: FieldSpec[] = [
  { field: 'nom', caption: 'Nom', required: true, rule: typedName },
  { field: 'prenoms', caption: 'Prénoms', required: true },
  { field: 'birth_date', caption: 'Date naissance', type: 'date' },
  { field: 'birth_place', caption: 'Lieu naissance' },
  { field: 'cin', caption: 'N° CIN', rule: typedCin },
  { field: 'cin_date', caption: 'CIN délivré le', type: 'date' },
  { field: 'cin_place', caption: 'CIN délivré à' },
  { field: 'duplicata_date', caption: 'Duplicata le', type: 'date' },
  { field: 'duplicata_place', caption: 'Duplicata à' },
  { field: 'phone', caption: 'Numéro téléphone' },
];

/** The keyboard offered on touch screens: digits for the card number, a dial pad for the telephone. */
const INPUT_MODES: Partial<Record<ClientTextField, 'numeric' | 'tel'>> = { cin: 'numeric', phone: 'tel' };

function FormHeading({ tabLabel, onClose }: { tabLabel: string; onClose: () => void }) {
  return (
    <div class="flex items-start justify-between gap-3">
      <div>
        <h2 class="text-lg font-black tracking-tight">{CLIENT_FORM_TITLE}</h2>
        <p class="text-xs font-bold uppercase tracking-wider text-slate-500">{tabLabel}</p>
      </div>
      <button type="button" class="rounded-xl p-2 hover:bg-slate-100" aria-label="Fermer" onClick={onClose}>
        <X size={18} />
      </button>
    </div>
  );
}

/** The chooser of identity-document images: several at a time, reset after each choice. */
function AttachmentChooser({ onAddFiles }: { onAddFiles: (files: File[]) => void }) {
  const chooser = useRef<HTMLInputElement>(null);
  const chosen = (event: Event) => {
    const input = event.currentTarget as HTMLInputElement;
    const files = Array.from(input.files ?? []);
    // Emptied so that choosing the same file again adds it again.
    input.value = '';
    onAddFiles(files);
  };
  return (
    <>
      <input ref={chooser} type="file" accept="image/*" multiple class="hidden" data-testid="attachment-chooser" onChange={chosen} />
      <button
        type="button"
        class="secondary-action flex w-full items-center justify-center gap-2 rounded-xl px-4 py-3 text-sm font-black"
        onClick={() => chooser.current?.click()}
      >
        <Upload size={16} />
        Ajouter pièces justificatives
      </button>
    </>
  );
}

/** The dialog in which a client of the current tab is created or edited. */
export function ClientForm({ open, tabLabel, entry, onChange, onAddFiles, onRemovePiece, onSubmit, onClose }: ClientFormProps) {
  const submit = (event: Event) => {
    event.preventDefault();
    onSubmit();
  };
  const input = ({ field, caption, type, required, rule }: FieldSpec) => (
    <RuledInput
      key={field}
      caption={caption}
      type={type}
      required={required}
      rule={rule}
      inputMode={INPUT_MODES[field]}
      value={entry[field]}
      onChange={(text) => onChange({ [field]: text })}
    />
  );
  return (
    <DialogFrame open={open} onClose={onClose} width="42rem" label={CLIENT_FORM_TITLE} testId="dialog-clientForm">
      <form class="flex flex-col gap-4" onSubmit={submit}>
        <FormHeading tabLabel={tabLabel} onClose={onClose} />
        <div class="grid gap-3 md:grid-cols-2">{FIELDS.map(input)}</div>
        {input({ field: 'address', caption: 'Adresse complète' })}
        <AttachmentChooser onAddFiles={onAddFiles} />
        <AttachmentThumbnails pieces={entry.pieces} height="h-24" onRemove={onRemovePiece} />
        <div class="flex gap-3">
          <button type="button" class="btn-dark" onClick={onClose}>
            Annuler
          </button>
          <button type="submit" class="btn-light">
            Enregistrer client
          </button>
        </div>
      </form>
    </DialogFrame>
  );
}
