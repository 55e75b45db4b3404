import type { RateLists } from '../../modes/rates';
import type { CustomTab } from '../../modes/tabs';

/** A rate list as the settings dialog shows it: 7000, 8000, 10000. */
export function rateText(rates: readonly number[]): string {
  return rates.join(', ');
}

export interface RateTexts {
  motoText: string;
  bikeText: string;
  /** One text per custom tab, by tab id. */
  rateTexts: Record<string, string>;
}

function shownRatesOf(tab: CustomTab, lists: RateLists): readonly number[] {
  if (tab.rates.length > 0) return tab.rates;
  return tab.baseType === 'bicyclette' ? lists.bikeList : lists.motoList;
}

/** The rate texts of the settings dialog as it opens, from the lists in use. */
export function openingTexts(lists: RateLists, customTabs: readonly CustomTab[]): RateTexts {
  return {
    motoText: rateText(lists.motoList),
    bikeText: rateText(lists.bikeList),
    rateTexts: Object.fromEntries(customTabs.map((tab) => [tab.id, rateText(shownRatesOf(tab, lists))])),
  };
}
