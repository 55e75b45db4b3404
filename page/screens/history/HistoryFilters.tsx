import { CalendarDays, Search } from 'lucide-preact';
import { isHistorySortKey, SORT_OPTIONS, type HistorySortKey } from './sortMovements';
import { TEXT_FILTER_PLACEHOLDER } from './historyTexts';

interface HistoryFiltersProps {
  dateFilter: string;
  textFilter: string;
  sortKey: HistorySortKey;
  onDate: (date: string) => void;
  onText: (text: string) => void;
  onSort: (key: HistorySortKey) => void;
}

const valueOf = (event: Event) => (event.currentTarget as HTMLInputElement | HTMLSelectElement).value;

export function HistoryFilters({ dateFilter, textFilter, sortKey, onDate, onText, onSort }: HistoryFiltersProps) {
  return (
    <div class="flex flex-wrap items-center gap-2">
      <label class="relative">
        <CalendarDays size={16} class="pointer-events-none absolute top-1/2 left-3 -translate-y-1/2 text-slate-500" />
        <input
          type="date"
          class="input-dark py-2 pl-9"
          aria-label="Date des mouvements"
          value={dateFilter}
          onInput={(event) => onDate(valueOf(event))}
          data-testid="history-date"
        />
      </label>
      <label class="relative min-w-[14rem] flex-1">
        <Search size={16} class="pointer-events-none absolute top-1/2 left-3 -translate-y-1/2 text-slate-500" />
        <input
          class="input-dark w-full py-2 pl-9"
          placeholder={TEXT_FILTER_PLACEHOLDER}
          aria-label="Recherche dans l’historique"
          value={textFilter}
          onInput={(event) => onText(valueOf(event))}
          data-testid="history-text"
        />
      </label>
      <select
        class="input-dark py-2 text-sm font-bold"
        aria-label="Tri de l’historique"
        value={sortKey}
        onChange={(event) => {
          const key = valueOf(event);
          if (isHistorySortKey(key)) onSort(key);
        }}
        data-testid="history-sort"
      >
        {SORT_OPTIONS.map((option) => (
          <option key={option.key} value={option.key}>
            {option.text}
          </option>
        ))}
      </select>
    </div>
  );
}
