import { formatAmount } from '../calc/format';
import type { ModeKey } from '../modes/modeTable';
import { SummaryCard } from './blocks';
import type { TableTotals } from './tableFigures';

function firstCaption(mode: ModeKey, selectedRate: number): string {
  if (mode === 'sale') return `VERSEMENT JOURNALIER POUR ${formatAmount(selectedRate)}`;
  if (mode === 'daily') return 'VERSEMENTS JOURNALIERS À ENCAISSER';
  return 'PAIEMENT UNIQUE À ENCAISSER';
}

export function SummaryCards({ mode, selectedRate, shownCount, totals }: { mode: ModeKey; selectedRate: number; shownCount: number; totals: TableTotals }) {
  return (
    <section class="grid gap-3 md:grid-cols-4" data-testid="summary-cards">
      <SummaryCard caption={firstCaption(mode, selectedRate)} value={formatAmount(totals.unpaidAmount)} colour="red" />
      <SummaryCard caption="CONTRATS AFFICHÉS" value={String(shownCount)} colour="dark" />
      <SummaryCard caption="RETARD / MONTANT DÛ" value={`${totals.retardDays} j · ${formatAmount(totals.montantRetard)}`} colour="red" />
      <SummaryCard caption="RESTE GLOBAL CONTRATS" value={mode === 'daily' ? 'Long terme' : formatAmount(totals.remainingAmount)} colour="blue" />
    </section>
  );
}
