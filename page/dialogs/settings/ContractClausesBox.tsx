import { FileText } from 'lucide-preact';
import { useEffect, useState } from 'preact/hooks';
import { CLAUSE_KEYS, type ContractMode } from '../../print/contractDocument';
import { nativeSettings, type SettingsPort } from '../../modes/settingsPort';
import { showMessage } from '../messageCenter';

export const CLAUSES_TITLE = 'Clauses du contrat';
export const CLAUSES_SAVED = 'Clauses du contrat enregistrées.';
export const CLAUSES_READ_FAILED = 'Lecture des clauses du contrat impossible.';

const CAPTIONS: Record<ContractMode, string> = {
  sale: 'Vente location',
  daily: 'Location journalière',
  onetime: 'Location simple',
};

const MODES: readonly ContractMode[] = ['sale', 'daily', 'onetime'];

type Clauses = Record<ContractMode, string>;

async function readClauses(settings: SettingsPort): Promise<Clauses | null> {
  try {
    const reads = await Promise.all(MODES.map((mode) => settings.read(CLAUSE_KEYS[mode])));
    if (reads.some((read) => !read.ok)) return null;
    return Object.fromEntries(MODES.map((mode, index) => [mode, reads[index].value ?? ''])) as Clauses;
  } catch {
    return null;
  }
}

/** The agency's clauses printed on each contract, one text per mode, read at each opening and saved together. */
export function ContractClausesBox({ open, settings = nativeSettings }: { open: boolean; settings?: SettingsPort }) {
  const [clauses, setClauses] = useState<Clauses | null>(null);
  const [saving, setSaving] = useState(false);
  useEffect(() => {
    if (!open) return undefined;
    let current = true;
    setClauses(null);
    void readClauses(settings).then((read) => {
      if (!current) return;
      if (read) setClauses(read);
      else void showMessage(CLAUSES_READ_FAILED);
    });
    return () => {
      current = false;
    };
  }, [open]);

  const save = async () => {
    if (!clauses || saving) return;
    setSaving(true);
    try {
      for (const mode of MODES) {
        const failure = await settings.write(CLAUSE_KEYS[mode], clauses[mode]);
        if (failure) {
          void showMessage(`Erreur lors de l’enregistrement des clauses : ${failure}`);
          return;
        }
      }
      void showMessage(CLAUSES_SAVED);
    } finally {
      setSaving(false);
    }
  };

  return (
    <section class="rounded-2xl border border-slate-200 bg-slate-50/70 p-4" data-testid="contract-clauses" aria-busy={clauses ? undefined : 'true'}>
      <h3 class="mb-3 flex items-center gap-2 text-sm font-black">
        <FileText size={16} />
        {CLAUSES_TITLE}
      </h3>
      {clauses && (
        <div class="flex flex-col gap-3">
          {MODES.map((mode) => (
            <label key={mode} class="block">
              <span class="label-mini">{CAPTIONS[mode]}</span>
              <textarea
                class="input-dark min-h-24 w-full"
                data-clauses-mode={mode}
                value={clauses[mode]}
                onInput={(event) => setClauses({ ...clauses, [mode]: (event.currentTarget as HTMLTextAreaElement).value })}
              />
            </label>
          ))}
          <button type="button" class="btn-light self-start" disabled={saving} onClick={() => void save()}>
            Enregistrer les clauses
          </button>
        </div>
      )}
    </section>
  );
}
