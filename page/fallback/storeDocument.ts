import { CONTRACT_CLAUSE_DEFAULTS } from './contractClauseDefaults';
import { isPlainObject, type StoredRecord } from './recordValues';

/** The local-storage key under which the whole browser store is kept as one JSON text. */
export const FALLBACK_STORAGE_KEY = 'vora_native_fallback_v4';

export type Collection =
  | 'rental_clients'
  | 'rentals'
  | 'rental_movements'
  | 'cash_closes'
  | 'rental_deposits'
  | 'rental_follow_ups'
  | 'vehicles'
  | 'vehicle_papers'
  | 'vehicle_services';
export const COLLECTIONS: readonly Collection[] = [
  'rental_clients',
  'rentals',
  'rental_movements',
  'cash_closes',
  'rental_deposits',
  'rental_follow_ups',
  'vehicles',
  'vehicle_papers',
  'vehicle_services',
];

export type Settings = Record<string, string>;

/** The browser store: settings, the three collections of records and the last id issued per collection. */
export interface StoreDocument {
  settings: Settings;
  rental_clients: StoredRecord[];
  rentals: StoredRecord[];
  rental_movements: StoredRecord[];
  /** The counts of the cash drawer at the end of a day. */
  cash_closes: StoredRecord[];
  /** The deposits left on dossiers, and how they were given back. */
  rental_deposits: StoredRecord[];
  /** The calls, visits and messages to late clients, with their promises to pay. */
  rental_follow_ups: StoredRecord[];
  /** The fleet register: vehicles, their papers and their services. */
  vehicles: StoredRecord[];
  vehicle_papers: StoredRecord[];
  vehicle_services: StoredRecord[];
  ids: Record<string, number>;
}

export const DEFAULT_LIST_SETTINGS: Readonly<Settings> = {
  rental_moto_rates: '7000,8000,10000,12000,13000,32000',
  rental_bike_rates: '4000',
  rental_custom_tabs: '[]',
  ...CONTRACT_CLAUSE_DEFAULTS,
};

/** Objects keyed by names that come from outside: no inherited member can be read or replaced. */
function keyedObject<T>(): Record<string, T> {
  return Object.create(null) as Record<string, T>;
}

/** The text members of a settings object; anything that is not an object gives none. */
export function settingsOf(value: unknown): Settings {
  const settings = keyedObject<string>();
  if (!isPlainObject(value)) return settings;
  for (const [key, text] of Object.entries(value)) {
    if (typeof text === 'string') settings[key] = text;
  }
  return settings;
}

function recordsOf(value: unknown): StoredRecord[] {
  return Array.isArray(value) ? value.filter(isPlainObject) : [];
}

function countersOf(value: unknown): Record<string, number> {
  const ids = keyedObject<number>();
  if (!isPlainObject(value)) return ids;
  for (const [name, counter] of Object.entries(value)) {
    if (typeof counter === 'number' && Number.isFinite(counter)) ids[name] = counter;
  }
  return ids;
}

/**
 * The default document overlaid with the members of `value`: its settings laid
 * over the default settings key by key, its collections and counters in place of
 * the empty ones. Members of the wrong kind are left at their defaults.
 */
export function documentFrom(value: unknown, defaultSettings: Settings): StoreDocument {
  const source = isPlainObject(value) ? value : {};
  return {
    settings: Object.assign(keyedObject<string>(), defaultSettings, settingsOf(source.settings)),
    rental_clients: recordsOf(source.rental_clients),
    rentals: recordsOf(source.rentals),
    rental_movements: recordsOf(source.rental_movements),
    cash_closes: recordsOf(source.cash_closes),
    rental_deposits: recordsOf(source.rental_deposits),
    rental_follow_ups: recordsOf(source.rental_follow_ups),
    vehicles: recordsOf(source.vehicles),
    vehicle_papers: recordsOf(source.vehicle_papers),
    vehicle_services: recordsOf(source.vehicle_services),
    ids: countersOf(source.ids),
  };
}
