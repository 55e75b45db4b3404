import { useMemo, useState } from 'preact/hooks';
import { DEFAULT_SORT_KEY, type HistorySortKey } from './sortMovements';
import { NO_TICKS, ticksAfterHeaderBox, withTickToggled, type TickedIds } from './ticks';

/** The history's filters, sort key and ticks: kept while the panel is hidden and across modes. */
export interface HistoryState {
  dateFilter: string;
  textFilter: string;
  sortKey: HistorySortKey;
  ticked: TickedIds;
}

export interface HistoryActions {
  setDateFilter(date: string): void;
  setTextFilter(text: string): void;
  setSortKey(key: HistorySortKey): void;
  toggleTick(id: number): void;
  setHeaderBox(checked: boolean, visibleIds: readonly number[]): void;
  clearTicks(): void;
}

export function useHistoryState(): { state: HistoryState; actions: HistoryActions } {
  const [dateFilter, setDateFilter] = useState('');
  const [textFilter, setTextFilter] = useState('');
  const [sortKey, setSortKey] = useState<HistorySortKey>(DEFAULT_SORT_KEY);
  const [ticked, setTicked] = useState<TickedIds>(NO_TICKS);

  const actions = useMemo<HistoryActions>(
    () => ({
      setDateFilter,
      setTextFilter,
      setSortKey,
      toggleTick: (id) => setTicked((current) => withTickToggled(current, id)),
      setHeaderBox: (checked, visibleIds) => setTicked(ticksAfterHeaderBox(checked, visibleIds)),
      clearTicks: () => setTicked(NO_TICKS),
    }),
    [],
  );
  return { state: { dateFilter, textFilter, sortKey, ticked }, actions };
}
