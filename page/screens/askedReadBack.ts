import { writesSent } from '../bridge/writesSent';
import type { Dossier } from '../calc/records';
import { readChosenDossiers } from './dataReload';
import { readStoreVersion } from './readingStamp';

/**
 * The dossiers a write of this page touched, asked right behind the write, and
 * the store's version asked right behind them. The core answers in the order
 * asked: the dossiers are read with the write made, and the version covers the
 * write, that reading and anything else written before it, by this page or by
 * another program.
 */
export interface AskedReadBack {
  /** The writes this page had sent when the read-back was asked; the write read back is the last of them. */
  writes: number;
  dossiers: Promise<Dossier[] | null>;
  version: Promise<string | null>;
}

/** To be called right after the write is sent, before anything else is asked. */
export function askDossiersBack(ids: readonly number[]): AskedReadBack {
  const writes = writesSent();
  const dossiers = readChosenDossiers(ids);
  const version = readStoreVersion();
  return { writes, dossiers, version };
}
