import { useCallback, useState } from 'preact/hooks';
import { readWorkingLists, type WorkingLists } from './dataReload';

/** The three lists as last read, and the data reload that replaces them. */
export function useWorkingLists() {
  const [lists, setLists] = useState<WorkingLists>({ dossiers: [], clients: [], movements: [] });
  const reload = useCallback(async () => {
    setLists(await readWorkingLists());
  }, []);
  return { lists, reload };
}
