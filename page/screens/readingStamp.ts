import { requestJson } from '../bridge/readJson';
import { writesSent } from '../bridge/writesSent';

export const STORE_VERSION_PATH = '/native/store/version';

/**
 * What a whole reading of the lists was made against: the store's version,
 * the writes this page had sent, and the day (every dossier's figures are
 * computed for the day they are read). A later reload with the same stamp
 * would read exactly what is shown.
 */
export interface ReadingStamp {
  version: string;
  writes: number;
  day: string;
}

/** The store's version token; null when the store cannot tell one (the browser store) or the read fails. */
export async function readStoreVersion(): Promise<string | null> {
  try {
    const answer = await requestJson<{ version?: unknown }>(STORE_VERSION_PATH);
    const version = answer.ok ? answer.data?.version : null;
    return typeof version === 'string' && version !== '' ? version : null;
  } catch {
    return null;
  }
}

/**
 * The stamp of a reading about to start, or null when none can be had. The
 * count of writes is taken before the version is asked: a write sent in
 * between changes the count, so the stamp can only be older than the data.
 */
export async function stampBeforeReading(
  day: string,
  readVersion: () => Promise<string | null> = readStoreVersion,
): Promise<ReadingStamp | null> {
  const writes = writesSent();
  const version = await readVersion();
  return version === null ? null : { version, writes, day };
}

export function sameStamp(a: ReadingStamp | null, b: ReadingStamp | null): boolean {
  return a !== null && b !== null && a.version === b.version && a.writes === b.writes && a.day === b.day;
}

/** SQLite's file change counter, which leads the store's version token; null when the token does not start with one. */
export function changeCounter(version: string): number | null {
  const match = /^(\d+)-/.exec(version);
  return match ? Number(match[1]) : null;
}

const COUNTER_SPAN = 2 ** 32;

/**
 * The stamp of the lists shown once a write of this page has been read back:
 * `writes` counts the page's writes up to that one, `version` was asked right
 * behind the read-back. Each write of the store moves its change counter by
 * one, so the lists shown (stamped `shown`) plus the dossiers read back are
 * what a whole reading would give only when that write was the page's first
 * since `shown`, on the same day, and the counter moved by exactly one: the
 * page's own write and nothing else. Null otherwise, and the whole lists must
 * be read again.
 */
export function stampAfterOwnWrite(
  shown: ReadingStamp | null,
  writes: number,
  version: string | null,
  day: string,
): ReadingStamp | null {
  if (shown === null || version === null || shown.day !== day || shown.writes !== writes - 1) return null;
  const before = changeCounter(shown.version);
  const after = changeCounter(version);
  if (before === null || after === null || after !== (before + 1) % COUNTER_SPAN) return null;
  return { version, writes, day };
}
