import type { Client, Dossier } from '../calc/records';
import { isCompleted } from '../calc/records';
import { frenchCompare } from './collation';
import { tabIdSlug } from './slug';
import { BIKE_TAB, MOTO_TAB, type CustomTab } from './tabs';

/** The custom tabs as the settings dialog edits them, with one rate text per tab id. */
export interface CustomTabDraft {
  customTabs: CustomTab[];
  rateTexts: Record<string, string>;
}

export type EditOutcome = { ok: true; draft: CustomTabDraft } | { ok: false; message: string };

export const MESSAGE_TAB_NAME_MISSING = 'Veuillez saisir le nom du nouvel onglet.';
export const MESSAGE_TAB_EXISTS = 'Cet onglet existe déjà.';
export const QUESTION_REMOVE_USED_TAB =
  'Cet onglet contient des clients ou dossiers. Le supprimer masquera ces données dans les onglets. Continuer ?';

function bicycleFirstThenLabel(a: CustomTab, b: CustomTab): number {
  if (a.baseType !== b.baseType) return a.baseType === 'bicyclette' ? -1 : 1;
  return frenchCompare(a.label, b.label);
}

export function addCustomTab(
  draft: CustomTabDraft,
  name: string,
  baseType: 'moto' | 'bicyclette',
  lists: { motoList: readonly number[]; bikeList: readonly number[] },
): EditOutcome {
  const label = name.trim().toUpperCase();
  if (label === '') return { ok: false, message: MESSAGE_TAB_NAME_MISSING };
  const id = tabIdSlug(label);
  const existing = [MOTO_TAB, BIKE_TAB, ...draft.customTabs];
  const lowerLabel = label.toLowerCase();
  if (existing.some((tab) => tab.id === id || tab.label.toLowerCase() === lowerLabel)) {
    return { ok: false, message: MESSAGE_TAB_EXISTS };
  }
  const rates = [...(baseType === 'bicyclette' ? lists.bikeList : lists.motoList)];
  const customTabs = [...draft.customTabs, { id, label, baseType, rates }].sort(bicycleFirstThenLabel);
  return { ok: true, draft: { customTabs, rateTexts: { ...draft.rateTexts, [id]: rates.join(', ') } } };
}

export function tabIsInUse(id: string, dossiers: readonly Dossier[], clients: readonly Client[]): boolean {
  return (
    dossiers.some((dossier) => !isCompleted(dossier) && dossier.type === id) ||
    clients.some((client) => client.rental_type === id)
  );
}

/** Removes a custom tab, asking first when clients or open dossiers use it; null when the user declines. */
export async function removeCustomTab(
  draft: CustomTabDraft,
  id: string,
  used: { dossiers: readonly Dossier[]; clients: readonly Client[] },
  confirm: (question: string) => Promise<boolean>,
): Promise<CustomTabDraft | null> {
  if (tabIsInUse(id, used.dossiers, used.clients) && !(await confirm(QUESTION_REMOVE_USED_TAB))) return null;
  const rateTexts = { ...draft.rateTexts };
  delete rateTexts[id];
  return { customTabs: draft.customTabs.filter((tab) => tab.id !== id), rateTexts };
}

/** The current tab after a removal: MOTO when the removed tab was current. */
export function currentTabAfterRemoval(currentTab: string, removedId: string): string {
  return currentTab === removedId ? MOTO_TAB.id : currentTab;
}
