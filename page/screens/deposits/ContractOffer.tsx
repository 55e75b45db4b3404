import { FileText, X } from 'lucide-preact';

export const CREATED_TEXT = 'Dossier enregistré.';
export const PRINT_CONTRACT = 'Imprimer le contrat';

/**
 * Offered once a dossier is created: its contract to print, without holding
 * up the screen (the bar stays until used or closed, or the next creation).
 */
export function ContractOffer({ dossierId, onPrint, onClose }: { dossierId: number | null; onPrint: (dossierId: number) => void; onClose: () => void }) {
  if (dossierId === null) return null;
  return (
    <div class="fixed bottom-4 left-4 z-40 flex items-center gap-3 rounded-2xl border border-slate-900/20 bg-white px-4 py-2 text-sm font-bold shadow-lg" role="status" data-testid="contract-offer">
      <span>{CREATED_TEXT}</span>
      <button type="button" class="btn-light flex items-center gap-1" onClick={() => onPrint(dossierId)}>
        <FileText size={14} />
        {PRINT_CONTRACT}
      </button>
      <button type="button" class="rounded-full p-1 hover:bg-slate-100" aria-label="Fermer" title="Fermer" onClick={onClose}>
        <X size={14} />
      </button>
    </div>
  );
}
