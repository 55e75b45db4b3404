import { modeByKey } from '../../modes/modeTable';
import { DAILY_TABS, ONE_TIME_TABS, saleTabOrder, type CustomTab } from '../../modes/tabs';

export interface FleetTab {
  id: string;
  label: string;
}

/** Every vehicle tab of the three modes, the sale tabs first; tabs of the other modes name their mode. */
export function fleetTabs(customTabs: readonly CustomTab[]): FleetTab[] {
  const named = (mode: 'daily' | 'onetime') => (tab: { id: string; label: string }) => ({ id: tab.id, label: `${tab.label} — ${modeByKey(mode).title}` });
  return [
    ...saleTabOrder(customTabs).map((tab) => ({ id: tab.id, label: tab.label })),
    ...DAILY_TABS.map(named('daily')),
    ...ONE_TIME_TABS.map(named('onetime')),
  ];
}
