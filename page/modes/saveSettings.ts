import { AGENCY_KEYS, type AgencyIdentity } from './agencyIdentity';
import type { CustomTabDraft } from './customTabEditing';
import { parseRateList } from './rates';
import type { SettingsPort } from './settingsPort';
import { saleTabOrder, type CustomTab } from './tabs';

export const MESSAGE_LIST_WITHOUT_RATE = 'Chaque liste doit contenir au moins un tarif valide.';
export const MESSAGE_TAB_WITHOUT_RATE = 'Chaque onglet personnalisé doit contenir au moins une tranche valide.';
export const MESSAGE_SETTINGS_SAVED = 'Paramètres enregistrés.';
export const MESSAGE_SETTINGS_WRITE_FAILED = 'Enregistrement des paramètres interrompu : ';

export interface SettingsDraft extends CustomTabDraft {
  motoText: string;
  bikeText: string;
  agency: Partial<AgencyIdentity>;
}

export type SaveOutcome =
  | { ok: true; motoList: number[]; bikeList: number[]; customTabs: CustomTab[] }
  | { ok: false; message: string };

function savedCustomTabs(draft: CustomTabDraft): CustomTab[] | null {
  const ordered = saleTabOrder(draft.customTabs).filter((tab): tab is CustomTab => 'rates' in tab);
  const saved = ordered.map((tab) => {
    const text = draft.rateTexts[tab.id] ?? tab.rates.join(', ');
    return { id: tab.id, label: tab.label, baseType: tab.baseType, rates: parseRateList(text) };
  });
  return saved.some((tab) => tab.rates.length === 0) ? null : saved;
}

/**
 * Checks the rate texts, then writes the rate lists, the custom tabs and the
 * agency identity one after the other, each once the previous one is answered.
 * Nothing is written when a check fails; a refused write stops the sequence
 * and is reported rather than announced as saved.
 */
export async function saveRatesTabsAndAgency(draft: SettingsDraft, settings: SettingsPort): Promise<SaveOutcome> {
  const motoList = parseRateList(draft.motoText);
  const bikeList = parseRateList(draft.bikeText);
  if (motoList.length === 0 || bikeList.length === 0) return { ok: false, message: MESSAGE_LIST_WITHOUT_RATE };
  const customTabs = savedCustomTabs(draft);
  if (!customTabs) return { ok: false, message: MESSAGE_TAB_WITHOUT_RATE };

  const writes: [string, string][] = [
    ['rental_moto_rates', motoList.join(',')],
    ['rental_bike_rates', bikeList.join(',')],
    ['rental_custom_tabs', JSON.stringify(customTabs)],
    ...AGENCY_KEYS.map((key): [string, string] => [`agency_${key}`, draft.agency[key] ?? '']),
  ];
  for (const [key, value] of writes) {
    const failure = await settings.write(key, value);
    if (failure !== null) return { ok: false, message: MESSAGE_SETTINGS_WRITE_FAILED + failure };
  }
  return { ok: true, motoList, bikeList, customTabs };
}
