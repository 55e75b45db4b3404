/** Readers of the "|"-separated flags kept in a dossier's notes. */

export const DAILY_FLAG = 'APP_MODE=DAILY_SIMPLE';
export const ONE_TIME_FLAG = 'APP_MODE=ONE_TIME';

export function hasFlag(notes: string | null | undefined, flag: string): boolean {
  return (notes ?? '').includes(flag);
}

/** The first "DEPART=" followed by a YYYY-MM-DD date; empty text when there is none. */
export function departDate(notes: string | null | undefined): string {
  const match = /DEPART=(\d{4}-\d{2}-\d{2})/.exec(notes ?? '');
  return match ? match[1] : '';
}

/** The breakdown clause shown in the dossier table: after the first "PANNE=", up to the next "|". */
export function breakdownClause(notes: string | null | undefined): string {
  const text = notes ?? '';
  const at = text.indexOf('PANNE=');
  if (at < 0) return '—';
  return text.slice(at + 'PANNE='.length).split('|')[0];
}
