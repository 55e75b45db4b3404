import { matchingChoice, quickPeriod, QUICK_CHOICES, type Period } from './periods';

interface PeriodPickerProps {
  period: Period;
  today: string;
  onPeriod: (period: Period) => void;
}

function DateField({ caption, value, onDate }: { caption: string; value: string; onDate: (value: string) => void }) {
  return (
    <label class="flex flex-col">
      <span class="label-mini">{caption}</span>
      <input type="date" class="input-dark py-2" value={value} onChange={(event) => onDate((event.currentTarget as HTMLInputElement).value)} />
    </label>
  );
}

/** The period's two dates and the quick choices that set both. */
export function PeriodPicker({ period, today, onPeriod }: PeriodPickerProps) {
  const active = matchingChoice(period, today);
  return (
    <div class="flex flex-wrap items-end gap-3">
      <DateField caption="Du" value={period.from} onDate={(from) => onPeriod({ ...period, from })} />
      <DateField caption="Au" value={period.to} onDate={(to) => onPeriod({ ...period, to })} />
      <div class="flex flex-wrap gap-2" role="group" aria-label="Périodes rapides">
        {QUICK_CHOICES.map(({ key, label }) => (
          <button
            key={key}
            type="button"
            class={`choice-btn px-3 py-2 ${active === key ? 'choice-active' : ''}`}
            aria-pressed={active === key}
            onClick={() => onPeriod(quickPeriod(key, today))}
          >
            {label}
          </button>
        ))}
      </div>
    </div>
  );
}
