import { AlertTriangle, RotateCcw } from 'lucide-preact';
import { useEffect, useState } from 'preact/hooks';
import { DialogFrame, MESSAGE_LAYER } from '../DialogFrame';
import { showMessage } from '../messageCenter';
import { readCopies, recoverStore, type StoredCopy } from './copiesPort';
import { countsLabel, madeAtLabel, reasonLabel } from './copyTexts';
import { settledStoreCondition } from './storeConditionWatch';

const TITLE = 'Fichier des données endommagé';

interface Damage {
  text: string;
  copies: StoredCopy[] | null;
}

/**
 * Shown above everything when the check at start finds the store damaged:
 * what happened, the copies that pass the check, and the restore of the one
 * chosen. It cannot be closed: nothing else is possible until a copy is back
 * (or the application is closed).
 */
export function DamagedStoreDialog({ reloadAll }: { reloadAll: () => Promise<void> }) {
  const [damage, setDamage] = useState<Damage | null>(null);
  const [busy, setBusy] = useState(false);

  useEffect(() => {
    void settledStoreCondition().then(async (condition) => {
      if (condition.state !== 'damaged') return;
      setDamage({ text: condition.damage ?? '', copies: null });
      const copies = await readCopies(true);
      setDamage({ text: condition.damage ?? '', copies: copies.ok ? copies.value : [] });
    });
  }, []);

  const restore = async (copy: StoredCopy) => {
    if (busy) return;
    setBusy(true);
    try {
      const recovered = await recoverStore(copy.name);
      if (!recovered.ok) {
        void showMessage(`La copie n’a pas pu être restaurée : ${recovered.error}`);
        return;
      }
      setDamage(null);
      await reloadAll();
      void showMessage(
        `Copie du ${madeAtLabel(copy.made_at)} restaurée. Le fichier endommagé est conservé avec les copies sous le nom ${recovered.value.damaged_file}.`,
      );
    } finally {
      setBusy(false);
    }
  };

  return (
    <DialogFrame open={damage !== null} onClose={() => undefined} width="42rem" layer={MESSAGE_LAYER - 1} label={TITLE} testId="dialog-damagedStore" closable={false}>
      <div class="flex flex-col gap-4">
        <h2 class="flex items-center gap-2 text-lg font-black tracking-tight text-red-700">
          <AlertTriangle size={20} />
          {TITLE}
        </h2>
        <p class="text-sm">
          Le fichier des données de l’application ne peut plus être lu correctement : {damage?.text}. Il ne sera plus modifié :
          choisissez une copie à remettre à sa place. Le fichier endommagé sera conservé à côté des copies.
        </p>
        {damage?.copies === null && <p class="text-sm text-slate-500">Recherche des copies utilisables…</p>}
        {damage?.copies?.length === 0 && (
          <p class="text-sm font-bold text-red-700">
            Aucune copie utilisable n’a été trouvée. Fermez l’application et gardez le fichier tel quel pour le faire réparer.
          </p>
        )}
        <ul class="flex max-h-80 flex-col gap-2 overflow-y-auto">
          {(damage?.copies ?? []).map((copy) => (
            <li key={copy.name} class="flex flex-wrap items-center justify-between gap-2 rounded-xl border border-slate-200 px-3 py-2" data-testid="damaged-copy-row">
              <div class="text-xs">
                <div class="font-black">
                  {madeAtLabel(copy.made_at)} · {reasonLabel(copy.reason)}
                </div>
                <div class="text-slate-500">{countsLabel(copy.counts)}</div>
              </div>
              <button type="button" class="btn-light flex items-center gap-2" disabled={busy} onClick={() => void restore(copy)}>
                <RotateCcw size={14} />
                Restaurer cette copie
              </button>
            </li>
          ))}
        </ul>
      </div>
    </DialogFrame>
  );
}
