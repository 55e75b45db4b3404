import type { SettingsPort } from './settingsPort';

export const AGENCY_KEYS = ['nom', 'prenoms', 'raison_sociale', 'telephone', 'adresse', 'email', 'nif', 'stat'] as const;

export type AgencyKey = (typeof AGENCY_KEYS)[number];
export type AgencyIdentity = Record<AgencyKey, string>;

export function emptyAgencyIdentity(): AgencyIdentity {
  return Object.fromEntries(AGENCY_KEYS.map((key) => [key, ''])) as AgencyIdentity;
}

async function readAgencyValue(settings: SettingsPort, key: AgencyKey): Promise<string> {
  try {
    const read = await settings.read(`agency_${key}`);
    return read.ok && read.value !== null ? read.value : '';
  } catch {
    return '';
  }
}

/** Reads the eight agency settings together; a failed read leaves only that value empty. */
export async function loadAgencyIdentity(settings: SettingsPort): Promise<AgencyIdentity> {
  const values = await Promise.all(AGENCY_KEYS.map((key) => readAgencyValue(settings, key)));
  return Object.fromEntries(AGENCY_KEYS.map((key, index) => [key, values[index]])) as AgencyIdentity;
}
