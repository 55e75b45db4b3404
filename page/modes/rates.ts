import { BIKE_TAB, MOTO_TAB, type CustomTab, type VehicleTab } from './tabs';

export const DEFAULT_MOTO_RATES: readonly number[] = [7000, 8000, 10000, 12000, 13000, 32000];
export const DEFAULT_BIKE_RATES: readonly number[] = [4000];
export const MOTO_RATES_ALWAYS_OFFERED = [7000, 32000];
export const DEFAULT_SELECTED_RATE = 8000;
export const DEFAULT_BIKE_SELECTED_RATE = 4000;

/** The whole decimal number at the start of a text, after leading blanks ("7 000" gives 7). */
function leadingInteger(text: string): number {
  return parseInt(text, 10);
}

function distinctAscending(values: number[]): number[] {
  return [...new Set(values)].sort((a, b) => a - b);
}

function positiveLeadingIntegers(pieces: string[]): number[] {
  return pieces.map(leadingInteger).filter((n) => Number.isFinite(n) && n > 0);
}

/** Rates from a comma-separated text; the defaults when it holds none. */
export function parseRateList(text: string | null | undefined, defaults: readonly number[] = []): number[] {
  const kept = positiveLeadingIntegers((text ?? '').split(','));
  return distinctAscending(kept.length > 0 ? kept : [...defaults]);
}

/** Rates from a stored array; the defaults when it holds none. */
export function normaliseRates(value: unknown, defaults: readonly number[]): number[] {
  const elements = Array.isArray(value) ? value : [];
  const kept = positiveLeadingIntegers(elements.map((element) => String(element)));
  return kept.length > 0 ? distinctAscending(kept) : [...defaults];
}

/** The loaded moto list always offers 7000 and 32000. */
export function withAlwaysOfferedMotoRates(rates: readonly number[]): number[] {
  return distinctAscending([...rates, ...MOTO_RATES_ALWAYS_OFFERED]);
}

export interface RateLists {
  motoList: number[];
  bikeList: number[];
}

export function ratesOfTab(tab: VehicleTab | CustomTab, lists: RateLists): number[] {
  if (tab.id === MOTO_TAB.id) return lists.motoList;
  if (tab.id === BIKE_TAB.id) return lists.bikeList;
  if ('rates' in tab) {
    return normaliseRates(tab.rates, tab.baseType === 'bicyclette' ? lists.bikeList : lists.motoList);
  }
  return [];
}

/** The rate selected when a sale tab becomes current: its first rate, or the base default. */
export function firstRateOfTab(tab: VehicleTab | CustomTab, lists: RateLists): number {
  const rates = ratesOfTab(tab, lists);
  if (rates.length > 0) return rates[0];
  return tab.baseType === 'bicyclette' ? DEFAULT_BIKE_SELECTED_RATE : DEFAULT_SELECTED_RATE;
}
