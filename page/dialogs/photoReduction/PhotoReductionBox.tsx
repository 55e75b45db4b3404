import { ImageDown } from 'lucide-preact';
import { useState } from 'preact/hooks';
import { askConfirmation, showMessage } from '../messageCenter';
import { nativeReduction } from './photoReductionPort';
import { reducePhotos, type ReductionPort, type ReductionProgress } from './reducePhotos';
import { progressLabel, REDUCE_BUTTON, REDUCTION_QUESTION, refusedMessage, resultMessage } from './reductionTexts';

interface PhotoReductionBoxProps {
  /** The data reload, run once the photographs are shrunk. */
  reload: () => Promise<void>;
  port?: ReductionPort;
}

/** "Réduire les photos": the photographs a store holds at full size shrunk, after a copy of the store. */
export function PhotoReductionBox({ reload, port = nativeReduction }: PhotoReductionBoxProps) {
  const [progress, setProgress] = useState<ReductionProgress | null>(null);

  const reduce = async () => {
    if (progress !== null || !(await askConfirmation(REDUCTION_QUESTION))) return;
    setProgress({ done: 0, total: 0 });
    try {
      const reduced = await reducePhotos(port, setProgress);
      if (reduced.ok) await reload().catch((failure: unknown) => console.error('VORA : rechargement impossible après la réduction des photos.', failure));
      void showMessage(reduced.ok ? resultMessage(reduced.value) : refusedMessage(reduced.error));
    } finally {
      setProgress(null);
    }
  };

  return (
    <section class="flex flex-col gap-2 rounded-2xl border border-slate-200 bg-slate-50/70 p-4" aria-label="Photos des pièces justificatives">
      <div class="flex flex-wrap items-center justify-between gap-2">
        <p class="text-xs text-slate-600">Photos des pièces justificatives gardées à 1600 pixels de côté : la base reste légère et rapide.</p>
        <button
          type="button"
          class="secondary-action flex items-center justify-center gap-2 rounded-xl px-3 py-2 text-xs font-black"
          disabled={progress !== null}
          onClick={() => void reduce()}
        >
          <ImageDown size={14} />
          {REDUCE_BUTTON}
        </button>
      </div>
      {progress !== null && (
        <div class="flex flex-col gap-1" data-testid="photo-reduction-progress">
          <progress class="w-full" max={Math.max(progress.total, 1)} value={progress.done} aria-label="Réduction des photos" />
          <p class="text-xs font-semibold text-slate-600" role="status">
            {progressLabel(progress)}
          </p>
        </div>
      )}
    </section>
  );
}
