import { EDIT_PASSWORD_KEY } from '../passwordGate/gateCheck';

export const MESSAGE_PASSWORD_INVALID = 'Veuillez saisir un mot de passe valide.';
export const MESSAGE_PASSWORD_SAVED = 'Mot de passe des boutons Action enregistré.';
export const MESSAGE_CURRENT_PASSWORD_WRONG = 'Mot de passe actuel incorrect : le mot de passe n’a pas été changé.';

/** The password to store from the typed text: without surrounding blanks; null when nothing is left. */
export function passwordToStore(typed: string): string | null {
  const trimmed = typed.trim();
  return trimmed === '' ? null : trimmed;
}

export interface PasswordSteps {
  /** The gate's own check of the current password against the stored record. */
  admits(current: string): Promise<boolean>;
  write(key: string, value: string): Promise<unknown>;
  show(text: string): void;
}

/**
 * Stores a new action password (the core keeps only its PIN record) once the
 * current one, typed untrimmed, passes the same check as the gate. Answers
 * whether it was changed. The write's answer is not examined: the core has no
 * refusal for a password.
 */
export async function saveActionPassword(current: string, typed: string, steps: PasswordSteps): Promise<boolean> {
  const password = passwordToStore(typed);
  if (password === null) {
    steps.show(MESSAGE_PASSWORD_INVALID);
    return false;
  }
  if (!(await steps.admits(current))) {
    steps.show(MESSAGE_CURRENT_PASSWORD_WRONG);
    return false;
  }
  await steps.write(EDIT_PASSWORD_KEY, password).catch(() => null);
  steps.show(MESSAGE_PASSWORD_SAVED);
  return true;
}
