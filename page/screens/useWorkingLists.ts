import { useCallback, useRef, useState } from 'preact/hooks';
import { todayDate } from '../calc/dates';
import { askDossiersBack, type AskedReadBack } from './askedReadBack';
import { readWorkingLists, type WorkingLists } from './dataReload';
import { listsWithDossiersReadBack } from './freshDossiers';
import { writesSent } from '../bridge/writesSent';
import { sameStamp, stampAfterOwnWrite, stampBeforeReading, type ReadingStamp } from './readingStamp';

/** The lists as last read, with the number of reloads applied so far (what reads their own data follows it). */
export interface LoadedLists extends WorkingLists {
  readCount: number;
}

/**
 * The lists as last read, the data reload that replaces them, and the lighter
 * reload after a change that touched only some dossiers (a payment, an undo, a
 * modification, a deletion): those dossiers are read back and put in place,
 * the clients stay as they are. Every dossier's figures are computed for the
 * day they are read, so once the day has changed since the last full reading,
 * when a dossier read back would move in the list, or when the store's version
 * shows that something besides that change was written since the lists shown
 * (another program, another write of this page), the whole lists are read.
 * A reading that answers late never replaces what a later one already showed.
 * A whole reading is skipped when its stamp (the store's version, the writes
 * this page has sent, the day) is that of the lists shown: nothing it could
 * read has changed since.
 */
export function useWorkingLists() {
  const [lists, setLists] = useState<LoadedLists>({ dossiers: [], clients: [], readCount: 0 });
  const current = useRef(lists);
  const fullReadDay = useRef<string | null>(null);

  const apply = useCallback((next: WorkingLists) => {
    current.current = { ...next, readCount: current.current.readCount + 1 };
    setLists(current.current);
  }, []);

  // Whole readings are numbered as they start: one that answers after a later one was shown is dropped.
  const started = useRef(0);
  const shownReading = useRef(0);
  const shownStamp = useRef<ReadingStamp | null>(null);

  const reload = useCallback(async () => {
    const day = todayDate();
    const reading = ++started.current;
    const shown = shownStamp.current;
    // The version is asked first, and the core answers in the order asked: read with the lists, it is never newer than they are.
    const stamping = stampBeforeReading(day);
    // Only a reading with the writes and the day of the lists shown may be skipped: that one waits for the version.
    if (shown !== null && shown.writes === writesSent() && shown.day === day && sameStamp(await stamping, shown)) return;
    const [stamp, read] = await Promise.all([stamping, readWorkingLists()]);
    if (reading < shownReading.current) return;
    shownReading.current = reading;
    fullReadDay.current = day;
    shownStamp.current = stamp;
    apply(read);
  }, [apply]);

  // `asked`: the read-back, when the caller asked it already (right behind its write).
  const reloadDossiers = useCallback(
    async (ids: readonly number[], asked: AskedReadBack = askDossiersBack(ids)) => {
      const today = todayDate();
      // Answered after the dossiers: once it is in, so are they.
      const version = await asked.version;
      let heldStamp: ReadingStamp | null = null;
      let heldReading = 0;
      const next = await listsWithDossiersReadBack(
        () => {
          heldStamp = shownStamp.current;
          heldReading = shownReading.current;
          return current.current;
        },
        ids,
        { fullReadDay: fullReadDay.current, today, readChosen: () => asked.dossiers },
      );
      // Only the page's own write since the lists shown: they and the dossiers read back are the store as it is.
      const stamp = stampAfterOwnWrite(heldStamp, asked.writes, version, today);
      if (!next || !stamp || heldReading !== shownReading.current) {
        shownStamp.current = null;
        return reload();
      }
      shownStamp.current = stamp;
      apply(next);
    },
    [apply, reload],
  );

  return { lists, reload, reloadDossiers };
}
