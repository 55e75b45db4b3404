import { failureText } from '../bridge/nativeResponse';
import { defaultSettings } from './defaultSettings';
import { PIN_SETTING_KEYS } from './makePinRecord';
import { isPlainObject } from './recordValues';
import { documentFrom, FALLBACK_STORAGE_KEY, settingsOf, type StoreDocument } from './storeDocument';

/** The part of the browser's local storage the store uses. */
export interface TextStorage {
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
}

/** The stored value: no text counts as an empty object, text that is not JSON as nothing stored. */
function storedValue(text: string | null): unknown {
  if (text === null) return {};
  try {
    return JSON.parse(text);
  } catch {
    return {};
  }
}

/** Whether a stored value lacks one of the PIN settings, which the default document then supplies. */
function lacksPinSettings(value: unknown): boolean {
  const settings = settingsOf(isPlainObject(value) ? value.settings : undefined);
  return PIN_SETTING_KEYS.some((key) => !Object.hasOwn(settings, key));
}

/** A document value laid over the default document. */
export async function documentOver(value: unknown): Promise<StoreDocument> {
  return documentFrom(value, await defaultSettings(lacksPinSettings(value)));
}

/** The stored document laid over the default document; read afresh for every request. */
export function loadDocument(storage: TextStorage): Promise<StoreDocument> {
  return documentOver(storedValue(storage.getItem(FALLBACK_STORAGE_KEY)));
}

/** Raised when the browser refuses to keep the document; the stored text is then unchanged. */
class StorageRefused extends Error {}

function refusalMessage(failure: unknown): string {
  const name = failure && typeof failure === 'object' ? (failure as { name?: unknown }).name : undefined;
  const full = name === 'QuotaExceededError' || name === 'NS_ERROR_DOM_QUOTA_REACHED';
  const reason = full
    ? 'Stockage du navigateur plein : les données n’ont pas été enregistrées'
    : 'Écriture refusée par le stockage du navigateur : les données n’ont pas été enregistrées';
  return `${reason} (${failureText(failure)}).`;
}

export function saveDocument(storage: TextStorage, document: StoreDocument): void {
  const text = JSON.stringify(document);
  try {
    storage.setItem(FALLBACK_STORAGE_KEY, text);
  } catch (failure) {
    throw new StorageRefused(refusalMessage(failure));
  }
}
