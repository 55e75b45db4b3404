import { checkPin } from '../../calc/pinRecord';
import type { SettingsPort } from '../../modes/settingsPort';

export type GateAction = 'edit' | 'delete' | 'undo' | 'copy' | 'history' | 'restore' | 'reset' | 'deposit';

export const EDIT_PASSWORD_KEY = 'rental_edit_password';
export const WRONG_PASSWORD = 'Mot de passe incorrect.';

/**
 * True when the typed text, untrimmed, matches the stored record of the
 * action password. A failed read, or a record that is empty, plain or
 * damaged, admits nobody.
 */
export async function actionPasswordAdmits(typed: string, settings: SettingsPort): Promise<boolean> {
  try {
    const stored = await settings.read(EDIT_PASSWORD_KEY);
    return stored.ok && (await checkPin(typed, stored.value));
  } catch {
    return false;
  }
}
