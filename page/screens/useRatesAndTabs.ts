import { useCallback, useState } from 'preact/hooks';
import { emptyAgencyIdentity, loadAgencyIdentity, type AgencyIdentity } from '../modes/agencyIdentity';
import { loadRatesAndTabs } from '../modes/rateAndTabLoad';
import { DEFAULT_BIKE_RATES, DEFAULT_MOTO_RATES } from '../modes/rates';
import { nativeSettings } from '../modes/settingsPort';
import type { CustomTab } from '../modes/tabs';

/** The rate lists, custom tabs and agency identity in use, with their load. */
export function useRatesAndTabs(onSelectedRate: (rate: number) => void) {
  const [motoList, setMotoList] = useState<number[]>([...DEFAULT_MOTO_RATES]);
  const [bikeList, setBikeList] = useState<number[]>([...DEFAULT_BIKE_RATES]);
  const [customTabs, setCustomTabs] = useState<CustomTab[]>([]);
  const [agency, setAgency] = useState<AgencyIdentity>(emptyAgencyIdentity());

  const load = useCallback(async () => {
    const loaded = await loadRatesAndTabs(nativeSettings);
    setMotoList(loaded.motoList);
    setBikeList(loaded.bikeList);
    setCustomTabs(loaded.customTabs);
    onSelectedRate(loaded.selectedRate);
    setAgency(await loadAgencyIdentity(nativeSettings));
  }, [onSelectedRate]);

  return { motoList, bikeList, customTabs, agency, setMotoList, setBikeList, setCustomTabs, setAgency, load };
}
