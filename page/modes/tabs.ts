import { frenchCompare } from './collation';
import type { ModeKey } from './modeTable';

export type BaseType = 'moto' | 'bicyclette' | 'daily' | 'vehicle';

export interface VehicleTab {
  id: string;
  label: string;
  baseType: BaseType;
}

export interface CustomTab {
  id: string;
  label: string;
  baseType: 'moto' | 'bicyclette';
  rates: number[];
}

export const MOTO_TAB: VehicleTab = { id: 'moto', label: 'MOTO', baseType: 'moto' };
export const BIKE_TAB: VehicleTab = { id: 'bicyclette', label: 'BICYCLETTE', baseType: 'bicyclette' };
export const BASE_TAB_IDS = [MOTO_TAB.id, BIKE_TAB.id];

export const DAILY_TABS: readonly VehicleTab[] = [
  { id: 'daily_simple', label: 'LOCATION JOURNALIÈRE', baseType: 'daily' },
];

export const ONE_TIME_TABS: readonly VehicleTab[] = [
  { id: 'one_time_voiture', label: 'VOITURE', baseType: 'vehicle' },
  { id: 'one_time_moto', label: 'MOTO', baseType: 'vehicle' },
  { id: 'one_time_tuctuc', label: 'TUCTUC', baseType: 'vehicle' },
  { id: 'one_time_bicyclette', label: 'BICYCLETTE', baseType: 'vehicle' },
  { id: 'one_time_autres', label: 'AUTRES', baseType: 'vehicle' },
];

function byLabel(a: { label: string }, b: { label: string }): number {
  return frenchCompare(a.label, b.label);
}

/** MOTO, the moto-based custom tabs, BICYCLETTE, the bicycle-based custom tabs; each group by label. */
export function saleTabOrder(customTabs: readonly CustomTab[]): (VehicleTab | CustomTab)[] {
  const motoBased = customTabs.filter((tab) => tab.baseType !== 'bicyclette').sort(byLabel);
  const bikeBased = customTabs.filter((tab) => tab.baseType === 'bicyclette').sort(byLabel);
  return [MOTO_TAB, ...motoBased, BIKE_TAB, ...bikeBased];
}

export function tabsOfMode(mode: ModeKey, customTabs: readonly CustomTab[]): (VehicleTab | CustomTab)[] {
  if (mode === 'sale') return saleTabOrder(customTabs);
  if (mode === 'daily') return [...DAILY_TABS];
  return [...ONE_TIME_TABS];
}

export function idsOfMode(mode: ModeKey, customTabs: readonly CustomTab[]): string[] {
  return tabsOfMode(mode, customTabs).map((tab) => tab.id);
}

/** The tab of the open mode with that id, or else the mode's first tab. */
export function currentTabObject(mode: ModeKey, customTabs: readonly CustomTab[], tabId: string): VehicleTab | CustomTab {
  const tabs = tabsOfMode(mode, customTabs);
  return tabs.find((tab) => tab.id === tabId) ?? tabs[0];
}

export function isCustomTab(tab: VehicleTab | CustomTab): tab is CustomTab {
  return 'rates' in tab;
}
