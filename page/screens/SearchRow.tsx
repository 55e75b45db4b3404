import { AlarmClock, Archive, ScrollText, Search, Wallet } from 'lucide-preact';
import { focusFirstDossierRow } from './screenFocus';

interface SearchRowProps {
  searchText: string;
  onSearch: (text: string) => void;
  historyShown: boolean;
  onToggleHistory: () => void;
  onOpenJournal: () => void;
  onToggleClosed: () => void;
  onNewDossier: () => void;
  arrearsShown: boolean;
  onToggleArrears: () => void;
}

export function SearchRow({ searchText, onSearch, historyShown, onToggleHistory, onOpenJournal, onToggleClosed, onNewDossier, arrearsShown, onToggleArrears }: SearchRowProps) {
  // ↓ from the search goes down to the table's first row.
  const toFirstRow = (event: KeyboardEvent) => {
    if (event.key !== 'ArrowDown' || event.altKey || event.ctrlKey || event.metaKey) return;
    event.preventDefault();
    focusFirstDossierRow();
  };
  return (
    <div class="flex flex-wrap items-center gap-2">
      <label class="relative min-w-[16rem] flex-1">
        <Search size={16} class="pointer-events-none absolute top-1/2 left-3 -translate-y-1/2 text-slate-500" />
        <input
          class="input-dark w-full py-2 pl-9"
          placeholder="Recherche nom, marque, date, montant..."
          value={searchText}
          onInput={(event) => onSearch((event.currentTarget as HTMLInputElement).value)}
          data-testid="dossier-search"
          data-focus-home=""
          onKeyDown={toFirstRow}
        />
      </label>
      <button
        type="button"
        class="secondary-action flex items-center gap-2 rounded-xl px-4 py-2 text-sm font-bold"
        aria-expanded={arrearsShown}
        onClick={onToggleArrears}
        data-testid="arrears-toggle"
      >
        <AlarmClock size={16} />
        Retards
      </button>
      <button
        type="button"
        class="secondary-action flex items-center gap-2 rounded-xl px-4 py-2 text-sm font-bold"
        aria-expanded={historyShown}
        onClick={onToggleHistory}
        data-testid="history-toggle"
      >
        <ScrollText size={16} />
        {historyShown ? 'Masquer' : 'Historique'}
      </button>
      <button type="button" class="secondary-action flex items-center gap-2 rounded-xl px-4 py-2 text-sm font-bold" onClick={onOpenJournal}>
        <Wallet size={16} />
        Journal de caisse
      </button>
      <button type="button" class="secondary-action flex items-center gap-2 rounded-xl px-4 py-2 text-sm font-bold" onClick={onToggleClosed}>
        <Archive size={16} />
        Clôturés
      </button>
      <button type="button" class="primary-action rounded-xl px-4 py-2 text-sm font-black" onClick={onNewDossier}>
        + Nouveau Dossier
      </button>
    </div>
  );
}
