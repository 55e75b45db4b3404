import { Trash2 } from 'lucide-preact';
import { useState } from 'preact/hooks';
import { formatDate } from '../../calc/format';
import { LabelledInput } from '../../dialogs/blocks';
import { SelectField } from './SelectField';
import { PAPER_KINDS, paperKindLabel, type Paper, type PaperKind } from './fleetRecords';

interface VehiclePapersProps {
  papers: readonly Paper[];
  /** Answers true once the paper is recorded, so that the form is emptied. */
  onAdd: (paper: Record<string, string>) => Promise<boolean>;
  onDelete: (paper: Paper) => void;
}

const EMPTY = { kind: 'assurance' as PaperKind, number: '', valid_from: '', valid_until: '', note: '' };

/** A vehicle's papers, latest end first, with the small form that records one. */
export function VehiclePapers({ papers, onAdd, onDelete }: VehiclePapersProps) {
  const [draft, setDraft] = useState(EMPTY);
  const change = (partial: Partial<typeof EMPTY>) => setDraft((previous) => ({ ...previous, ...partial }));
  const submit = async (event: Event) => {
    event.preventDefault();
    if (await onAdd(draft)) setDraft(EMPTY);
  };
  return (
    <section class="flex flex-col gap-2" data-testid="vehicle-papers">
      <h3 class="text-sm font-black tracking-wider">Papiers</h3>
      {papers.length === 0 ? (
        <p class="text-sm text-slate-600">Aucun papier enregistré.</p>
      ) : (
        <ul class="flex flex-col gap-1">
          {papers.map((paper) => (
            <li key={paper.id} class="flex items-center justify-between gap-2 rounded-xl border border-slate-200 px-3 py-2 text-sm">
              <span>
                <b>{paperKindLabel(paper.kind)}</b> {paper.number ? `n° ${paper.number}` : ''} — du {formatDate(paper.valid_from)} au {formatDate(paper.valid_until)}
                {paper.note ? ` · ${paper.note}` : ''}
              </span>
              <button type="button" class="rounded-lg p-1.5 hover:bg-slate-100" aria-label="Supprimer le papier" title="Supprimer" onClick={() => onDelete(paper)}>
                <Trash2 size={14} />
              </button>
            </li>
          ))}
        </ul>
      )}
      <form class="grid gap-2 md:grid-cols-3" onSubmit={(event) => void submit(event)} aria-label="Ajouter un papier">
        <SelectField caption="Type de papier" value={draft.kind} choices={PAPER_KINDS.map((entry) => ({ value: entry.kind, label: entry.label }))} onChange={(kind) => change({ kind })} />
        <LabelledInput caption="Numéro" value={draft.number} onChange={(number) => change({ number })} />
        <LabelledInput caption="Note" value={draft.note} onChange={(note) => change({ note })} />
        <LabelledInput caption="Valable du" type="date" value={draft.valid_from} onChange={(valid_from) => change({ valid_from })} />
        <LabelledInput caption="Valable jusqu’au" type="date" value={draft.valid_until} onChange={(valid_until) => change({ valid_until })} />
        <div class="flex items-end">
          <button type="submit" class="btn-light">
            Ajouter le papier
          </button>
        </div>
      </form>
    </section>
  );
}
