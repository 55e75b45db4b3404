import { useCallback, useRef, useState } from 'preact/hooks';
import { emptyAgencyIdentity, loadAgencyIdentity, type AgencyIdentity } from '../modes/agencyIdentity';
import { loadRatesAndTabs, type LoadedRatesAndTabs } from '../modes/rateAndTabLoad';
import { DEFAULT_BIKE_RATES, DEFAULT_MOTO_RATES } from '../modes/rates';
import { nativeSettings } from '../modes/settingsPort';
import type { CustomTab } from '../modes/tabs';
import { fillUntouched } from '../dialogs/openingReads';

const NOTHING_TYPED: ReadonlySet<string> = new Set();

/** A promise with its resolution at hand: the end of the page's first rate and tab load. */
function firstLoadSignal() {
  let settle: (loaded: LoadedRatesAndTabs | null) => void = () => undefined;
  const promise = new Promise<LoadedRatesAndTabs | null>((resolve) => {
    settle = resolve;
  });
  return { promise, settle, pending: true };
}

/**
 * The rate lists, custom tabs and agency identity in use, with their load.
 * `firstLoad` answers the lists of the page's first load once it has ended
 * (null when it failed), for what was shown before it. The agency fields the
 * settings dialog has had typed into (`agencyTyped`) are not replaced by a load.
 */
export function useRatesAndTabs(onSelectedRate: (rate: number) => void) {
  const [motoList, setMotoList] = useState<number[]>([...DEFAULT_MOTO_RATES]);
  const [bikeList, setBikeList] = useState<number[]>([...DEFAULT_BIKE_RATES]);
  const [customTabs, setCustomTabs] = useState<CustomTab[]>([]);
  const [agency, setAgency] = useState<AgencyIdentity>(emptyAgencyIdentity());
  const first = useRef(firstLoadSignal());
  const agencyTyped = useRef<() => ReadonlySet<string>>(() => NOTHING_TYPED);

  const endFirstLoad = (loaded: LoadedRatesAndTabs | null) => {
    if (!first.current.pending) return;
    first.current.pending = false;
    first.current.settle(loaded);
  };

  const load = useCallback(async () => {
    let loaded: LoadedRatesAndTabs;
    try {
      loaded = await loadRatesAndTabs(nativeSettings);
    } catch (failure) {
      endFirstLoad(null);
      throw failure;
    }
    setMotoList(loaded.motoList);
    setBikeList(loaded.bikeList);
    setCustomTabs(loaded.customTabs);
    onSelectedRate(loaded.selectedRate);
    endFirstLoad(loaded);
    const identity = await loadAgencyIdentity(nativeSettings);
    setAgency((shown) => fillUntouched(shown, identity, agencyTyped.current()));
  }, [onSelectedRate]);

  return {
    motoList,
    bikeList,
    customTabs,
    agency,
    setMotoList,
    setBikeList,
    setCustomTabs,
    setAgency,
    load,
    firstLoad: first.current.promise,
    firstLoadPending: () => first.current.pending,
    agencyTyped,
  };
}
