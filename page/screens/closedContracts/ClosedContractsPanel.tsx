import { FileText, KeyRound } from 'lucide-preact';
import type { Dossier } from '../../calc/records';
import { closedDossiersOfMode, contractLine, offersAttestation } from './closedDossiers';

interface ClosedContractsPanelProps {
  dossiers: readonly Dossier[];
  /** Tab ids of the open mode. */
  modeIds: readonly string[];
  onSummary: (dossier: Dossier) => void;
  /** Prints the handover attestation of a sale-rental that held a vehicle. */
  onAttestation: (dossier: Dossier) => void;
}

type CardActions = Pick<ClosedContractsPanelProps, 'onSummary' | 'onAttestation'>;

function ClosedCard({ dossier, onSummary, onAttestation }: { dossier: Dossier } & CardActions) {
  return (
    <li class="flex items-center justify-between gap-3 rounded-2xl border border-slate-900/10 bg-white/70 px-4 py-3" data-dossier-id={dossier.id}>
      <div class="min-w-0">
        <div class="truncate text-sm font-black uppercase italic">{dossier.name}</div>
        <div class="truncate text-xs font-semibold text-slate-600">{contractLine(dossier)}</div>
      </div>
      <button
        type="button"
        class="flex shrink-0 items-center gap-2 rounded-xl bg-slate-900 px-3 py-2 text-xs font-black text-white transition hover:bg-slate-700"
        onClick={() => onSummary(dossier)}
      >
        <FileText size={14} />
        Résumé PDF
      </button>
      {offersAttestation(dossier) && (
        <button
          type="button"
          class="flex shrink-0 items-center gap-2 rounded-xl bg-slate-900 px-3 py-2 text-xs font-black text-white transition hover:bg-slate-700"
          onClick={() => onAttestation(dossier)}
        >
          <KeyRound size={14} />
          Attestation de cession
        </button>
      )}
    </li>
  );
}

/** The closed dossiers of the open mode, whose summaries can still be printed. */
export function ClosedContractsPanel({ dossiers, modeIds, onSummary, onAttestation }: ClosedContractsPanelProps) {
  const closed = closedDossiersOfMode(dossiers, modeIds);
  return (
    <section class="panel-card flex flex-col gap-3 rounded-3xl p-5" data-testid="closed-panel">
      <h2 class="text-sm font-black tracking-wider">Contrats clôturés — Résumé PDF</h2>
      {closed.length === 0 ? (
        <p class="text-sm font-semibold text-slate-600">Aucun contrat clôturé dans cette interface.</p>
      ) : (
        <ul class="grid grid-cols-1 gap-3 lg:grid-cols-2">
          {closed.map((dossier) => (
            <ClosedCard key={dossier.id} dossier={dossier} onSummary={onSummary} onAttestation={onAttestation} />
          ))}
        </ul>
      )}
    </section>
  );
}
