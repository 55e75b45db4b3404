import { useEffect, useState } from 'preact/hooks';
import type { Vehicle } from './fleetRecords';
import { readVehicles } from './fleetRequests';

/**
 * The register's vehicles, read each time `active` turns true (a form or the
 * register opening) and on `refresh`. A read that fails leaves the list as it
 * was; one that answers after a newer one is dropped.
 */
export function useVehicleList(active: boolean) {
  const [vehicles, setVehicles] = useState<Vehicle[]>([]);
  const [generation, setGeneration] = useState(0);
  useEffect(() => {
    if (!active) return undefined;
    let current = true;
    readVehicles()
      .then((list) => {
        if (current) setVehicles(list);
      })
      .catch((failure) => console.error('VORA : lecture du parc impossible.', failure));
    return () => {
      current = false;
    };
  }, [active, generation]);
  return { vehicles, refresh: () => setGeneration((value) => value + 1) };
}
