import { useState } from 'preact/hooks';

/**
 * Whether the register is shown, and on what: every vehicle ("Parc") or only
 * those whose papers are to renew (the home screen's line). `generation`
 * moves after each change made in it, for the lines that count alerts.
 */
export function useFleetOpening() {
  const [shown, setShown] = useState(false);
  const [alertsOnly, setAlertsOnly] = useState(false);
  const [generation, setGeneration] = useState(0);
  return {
    shown,
    alertsOnly,
    generation,
    open: (onAlerts: boolean) => {
      setAlertsOnly(onAlerts);
      setShown(true);
    },
    close: () => {
      setShown(false);
      setGeneration((value) => value + 1);
    },
    changed: () => setGeneration((value) => value + 1),
  };
}
