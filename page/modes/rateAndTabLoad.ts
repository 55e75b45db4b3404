import { parseCustomTabs } from './customTabs';
import { DEFAULT_BIKE_RATES, DEFAULT_MOTO_RATES, DEFAULT_SELECTED_RATE, parseRateList, withAlwaysOfferedMotoRates } from './rates';
import type { SettingsPort } from './settingsPort';
import type { CustomTab } from './tabs';

export interface LoadedRatesAndTabs {
  motoList: number[];
  bikeList: number[];
  customTabs: CustomTab[];
  selectedRate: number;
}

async function requiredSetting(settings: SettingsPort, key: string): Promise<string | null> {
  const read = await settings.read(key);
  if (!read.ok) throw new Error(`Lecture du paramètre ${key} impossible.`);
  return read.value;
}

async function customTabsText(settings: SettingsPort): Promise<string> {
  try {
    const read = await settings.read('rental_custom_tabs');
    return read.ok && read.value !== null ? read.value : '[]';
  } catch {
    return '[]';
  }
}

/**
 * Reads the rate lists and the user's tabs. Rejects when a rate list cannot
 * be read, so that the caller keeps the lists it has.
 */
export async function loadRatesAndTabs(settings: SettingsPort): Promise<LoadedRatesAndTabs> {
  const [motoText, bikeText, customText] = await Promise.all([
    requiredSetting(settings, 'rental_moto_rates'),
    requiredSetting(settings, 'rental_bike_rates'),
    customTabsText(settings),
  ]);
  const motoList = withAlwaysOfferedMotoRates(parseRateList(motoText, DEFAULT_MOTO_RATES));
  const bikeList = parseRateList(bikeText, DEFAULT_BIKE_RATES);
  return {
    motoList,
    bikeList,
    customTabs: parseCustomTabs(customText, motoList, bikeList),
    selectedRate: motoList[0] ?? DEFAULT_SELECTED_RATE,
  };
}
