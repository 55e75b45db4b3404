import { useMemo, useRef } from 'preact/hooks';

type Callbacks = Record<string, (...args: never[]) => unknown>;

/**
 * Functions that keep their identity from one render to the next, each calling the newest
 * of the given ones: a part of the screen kept from one render to the next (the dossier
 * table, the client cards) can hold them and still reach the screen's current state.
 * The names must be the same at every render.
 */
export function useSteadyCallbacks<T extends Callbacks>(callbacks: T): T {
  const latest = useRef(callbacks);
  latest.current = callbacks;
  return useMemo(() => {
    const steady: Record<string, (...args: unknown[]) => unknown> = {};
    for (const name of Object.keys(callbacks)) {
      steady[name] = (...args: unknown[]) => (latest.current[name] as (...given: unknown[]) => unknown)(...args);
    }
    return steady as unknown as T;
  }, []);
}
