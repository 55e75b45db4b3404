import { useEffect, useLayoutEffect, useReducer, useState } from 'preact/hooks';
import { HistoryRowsLoader, type RowWindow, type ShownRows } from './historyRowsLoader';
import { readFirstIds, readMovementRecords, readVisibleIds } from './movementReads';
import type { HistoryFilter } from './visibleMovements';

/** A window that is not shown draws no frame: the wait for a paint ends after this long all the same. */
const LONGEST_PAINT_WAIT_MS = 200;

/** Settles after the next frame has been painted (the second animation frame from now). */
function afterNextPaint(): Promise<void> {
  return new Promise((resolve) => {
    requestAnimationFrame(() => requestAnimationFrame(() => resolve()));
    setTimeout(resolve, LONGEST_PAINT_WAIT_MS);
  });
}

/**
 * The rows of the history panel, read from the core when the panel shows, whenever
 * the mode, filters or sort change, and after every data reload (`readCount`).
 */
export function useHistoryRows(filter: HistoryFilter, readCount: number): { shown: ShownRows; inView: (window: RowWindow) => void } {
  const [, redraw] = useReducer((count: number) => count + 1, 0);
  const [loader] = useState(() => new HistoryRowsLoader({ readIds: readVisibleIds, readFirstIds, readRecords: readMovementRecords, painted: afterNextPaint }, () => redraw(undefined)));
  const { modeIds, dateFilter, textFilter, sortKey } = filter;
  const modeKey = modeIds.join(',');

  // Asked before the panel is first painted, so that the core reads while the web view paints.
  useLayoutEffect(() => {
    loader.show({ modeIds, dateFilter, textFilter, sortKey }, readCount);
  }, [modeKey, dateFilter, textFilter, sortKey, readCount]);
  useEffect(() => () => loader.stop(), []);

  return { shown: loader.shown, inView: loader.inView.bind(loader) };
}
