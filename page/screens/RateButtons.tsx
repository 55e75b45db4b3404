import { formatAmount } from '../calc/format';

interface RateButtonsProps {
  rates: number[];
  selectedRate: number;
  allRates: boolean;
  onSelectRate: (rate: number) => void;
  onShowAllRates: () => void;
}

function rateButtonLook(highlighted: boolean): string {
  return highlighted ? 'bg-slate-900 text-white raised-line' : 'bg-white/75 text-slate-800 hover:bg-white';
}

/** The sale mode's daily rates of the current tab, and the all-rates view. */
export function RateButtons({ rates, selectedRate, allRates, onSelectRate, onShowAllRates }: RateButtonsProps) {
  return (
    <div class="flex flex-wrap gap-2" data-testid="rate-buttons">
      {rates.map((rate) => (
        <button
          key={rate}
          type="button"
          class={`rounded-xl px-3 py-2 font-mono text-xs font-black transition ${rateButtonLook(rate === selectedRate && !allRates)}`}
          aria-pressed={rate === selectedRate && !allRates}
          onClick={() => onSelectRate(rate)}
        >
          {formatAmount(rate)} / j
        </button>
      ))}
      <button
        type="button"
        class={`rounded-xl px-3 py-2 text-xs font-black tracking-wider transition ${rateButtonLook(allRates)}`}
        aria-pressed={allRates}
        onClick={onShowAllRates}
      >
        TOUS LES VERSEMENTS
      </button>
    </div>
  );
}
