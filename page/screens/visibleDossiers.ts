import { isCompleted, numberOr0, type Dossier } from '../calc/records';
import { frenchNameCompare } from '../modes/collation';
import type { ModeKey } from '../modes/modeTable';

export interface TableFilter {
  mode: ModeKey;
  currentTab: string;
  selectedRate: number;
  allRates: boolean;
  searchText: string;
}

function searchableText(dossier: Dossier): string {
  return [dossier.name, dossier.brand, dossier.start_date, dossier.end_date, dossier.daily_rate]
    .map((part) => (part === undefined || part === null ? '' : String(part)))
    .join(' ')
    .toLowerCase();
}

export function matchesSearch(dossier: Dossier, searchText: string): boolean {
  const wanted = searchText.trim().toLowerCase();
  return wanted === '' || searchableText(dossier).includes(wanted);
}

function hasSelectedRate(dossier: Dossier, selectedRate: number): boolean {
  return numberOr0(dossier.daily_rate) === Number(selectedRate);
}

function byRateThenName(a: Dossier, b: Dossier): number {
  return numberOr0(a.daily_rate) - numberOr0(b.daily_rate) || frenchNameCompare(a.name ?? '', b.name ?? '');
}

/** The open dossiers of the current tab (and rate, in the sale mode) that match the search, sorted for the table. */
export function visibleDossiers(dossiers: readonly Dossier[], filter: TableFilter): Dossier[] {
  return dossiers
    .filter((dossier) => dossier.type === filter.currentTab)
    .filter((dossier) => filter.mode !== 'sale' || filter.allRates || hasSelectedRate(dossier, filter.selectedRate))
    .filter((dossier) => !isCompleted(dossier))
    .filter((dossier) => matchesSearch(dossier, filter.searchText))
    .sort(byRateThenName);
}

/** Open dossiers of the current tab (and selected rate in the sale mode), search and all-rates view aside. */
export function trancheCount(dossiers: readonly Dossier[], filter: Omit<TableFilter, 'searchText' | 'allRates'>): number {
  return dossiers.filter(
    (dossier) =>
      !isCompleted(dossier) &&
      dossier.type === filter.currentTab &&
      (filter.mode !== 'sale' || hasSelectedRate(dossier, filter.selectedRate)),
  ).length;
}

/** Open dossiers whose type is one of the open mode's tab ids. */
export function modeCount(dossiers: readonly Dossier[], modeIds: readonly string[]): number {
  return dossiers.filter((dossier) => !isCompleted(dossier) && modeIds.includes(dossier.type ?? '')).length;
}
