import { X } from 'lucide-preact';
import type { ComponentChildren } from 'preact';
import { DialogFrame, type DialogWidth } from './DialogFrame';

/** Which dialog of the main screen is open, with what it is about. */
export type OpenDialog =
  | { kind: 'clientForm'; clientId: number | null }
  | { kind: 'clientViewer'; clientId: number };

const SLOT: Record<OpenDialog['kind'], { title: string; width: DialogWidth }> = {
  clientForm: { title: 'RENSEIGNEMENT CLIENT LOCATION', width: '42rem' },
  clientViewer: { title: 'RENSEIGNEMENT CLIENT LOCATION', width: '42rem' },
};

function DialogHeading({ title, subtitle, onClose }: { title: string; subtitle?: string; onClose: () => void }) {
  return (
    <div class="flex items-start justify-between gap-3">
      <div>
        <h2 class="text-lg font-black tracking-tight">{title}</h2>
        {subtitle && <p class="text-xs font-bold uppercase tracking-wider text-slate-500">{subtitle}</p>}
      </div>
      <button type="button" class="rounded-xl p-2 hover:bg-slate-100" aria-label="Fermer" onClick={onClose}>
        <X size={18} />
      </button>
    </div>
  );
}

/**
 * The frames of the main screen's own dialogs, one per kind, drawn in the
 * current theme. Each kind's content is supplied by its dialog module.
 */
export function DialogSlots({ open, subtitle, onClose, contents }: {
  open: OpenDialog[];
  subtitle?: string;
  onClose: (kind: OpenDialog['kind']) => void;
  contents?: Partial<Record<OpenDialog['kind'], ComponentChildren>>;
}) {
  return (
    <>
      {(Object.keys(SLOT) as OpenDialog['kind'][]).map((kind) => (
        <DialogFrame key={kind} open={open.some((dialog) => dialog.kind === kind)} onClose={() => onClose(kind)} width={SLOT[kind].width} label={SLOT[kind].title} testId={`dialog-${kind}`}>
          <DialogHeading title={SLOT[kind].title} subtitle={subtitle} onClose={() => onClose(kind)} />
          {contents?.[kind]}
        </DialogFrame>
      ))}
    </>
  );
}
