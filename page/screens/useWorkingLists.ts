import { useCallback, useState } from 'preact/hooks';
import { readWorkingLists, type WorkingLists } from './dataReload';

/** The lists as last read, with the number of reloads applied so far (what reads their own data follows it). */
export interface LoadedLists extends WorkingLists {
  readCount: number;
}

/** The lists as last read, and the data reload that replaces them. */
export function useWorkingLists() {
  const [lists, setLists] = useState<LoadedLists>({ dossiers: [], clients: [], readCount: 0 });
  const reload = useCallback(async () => {
    const read = await readWorkingLists();
    setLists((current) => ({ ...read, readCount: current.readCount + 1 }));
  }, []);
  return { lists, reload };
}
