import { ShieldCheck } from 'lucide-preact';
import { formatAmount } from '../../calc/format';

/** The small mark of a dossier row whose deposit the agency holds. */
export function DepositMark({ held }: { held: number | undefined }) {
  if (!held || held <= 0) return null;
  const text = `Caution détenue : ${formatAmount(held)}`;
  return (
    <span class="mt-0.5 inline-flex items-center gap-1 rounded-full bg-amber-100 px-1.5 py-0.5 text-[9px] font-black text-amber-800" title={text} aria-label={text} data-testid="deposit-mark">
      <ShieldCheck size={10} />
      {formatAmount(held)}
    </span>
  );
}
