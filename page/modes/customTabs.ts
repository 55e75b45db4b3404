import { normaliseRates } from './rates';
import { tabIdSlug } from './slug';
import { BASE_TAB_IDS, type CustomTab } from './tabs';

function parseJsonArray(text: string | null | undefined): unknown[] {
  try {
    const value: unknown = JSON.parse(text ? text : '[]');
    return Array.isArray(value) ? value : [];
  } catch {
    return [];
  }
}

function textOf(value: unknown): string {
  return value === undefined || value === null ? '' : String(value);
}

function customTabFrom(element: unknown, motoList: readonly number[], bikeList: readonly number[]): CustomTab {
  const fields = (element && typeof element === 'object' ? element : {}) as Record<string, unknown>;
  const baseType = fields.baseType === 'bicyclette' ? 'bicyclette' : 'moto';
  const label = textOf(fields.label).trim().toUpperCase();
  const storedId = textOf(fields.id);
  return {
    id: storedId !== '' ? storedId : tabIdSlug(textOf(fields.label)),
    label,
    baseType,
    rates: normaliseRates(fields.rates, baseType === 'bicyclette' ? bikeList : motoList),
  };
}

/** The user's sale tabs from the stored JSON text; anything unreadable gives none. */
export function parseCustomTabs(
  text: string | null | undefined,
  motoList: readonly number[],
  bikeList: readonly number[],
): CustomTab[] {
  return parseJsonArray(text)
    .map((element) => customTabFrom(element, motoList, bikeList))
    .filter((tab) => tab.label !== '' && !BASE_TAB_IDS.includes(tab.id));
}
