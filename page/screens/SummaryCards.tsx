import { formatAmount } from '../calc/format';
import type { ModeKey } from '../modes/modeTable';
import { SummaryCard } from './blocks';
import { LOADING_VALUE } from './loadingTexts';
import type { TableTotals } from './tableFigures';

function firstCaption(mode: ModeKey, selectedRate: number): string {
  if (mode === 'sale') return `VERSEMENT JOURNALIER POUR ${formatAmount(selectedRate)}`;
  if (mode === 'daily') return 'VERSEMENTS JOURNALIERS À ENCAISSER';
  return 'PAIEMENT UNIQUE À ENCAISSER';
}

interface SummaryCardsProps {
  mode: ModeKey;
  selectedRate: number;
  shownCount: number;
  totals: TableTotals;
  /** The first reading of the lists has not answered yet: no figure is shown. */
  loading: boolean;
}

export function SummaryCards({ mode, selectedRate, shownCount, totals, loading }: SummaryCardsProps) {
  const known = (value: string) => (loading ? LOADING_VALUE : value);
  return (
    <section class="grid gap-3 md:grid-cols-4" data-testid="summary-cards" aria-busy={loading}>
      <SummaryCard caption={firstCaption(mode, selectedRate)} value={known(formatAmount(totals.unpaidAmount))} colour="red" />
      <SummaryCard caption="CONTRATS AFFICHÉS" value={known(String(shownCount))} colour="dark" />
      <SummaryCard caption="RETARD / MONTANT DÛ" value={known(`${totals.retardDays} j · ${formatAmount(totals.montantRetard)}`)} colour="red" />
      <SummaryCard caption="RESTE GLOBAL CONTRATS" value={mode === 'daily' ? 'Long terme' : known(formatAmount(totals.remainingAmount))} colour="blue" />
    </section>
  );
}
