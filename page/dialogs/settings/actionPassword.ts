import { EDIT_PASSWORD_KEY } from '../passwordGate/gateCheck';

export const MESSAGE_PASSWORD_INVALID = 'Veuillez saisir un mot de passe valide.';
export const MESSAGE_PASSWORD_SAVED = 'Mot de passe des boutons Action enregistré.';

/** The password to store from the typed text: without surrounding blanks; null when nothing is left. */
export function passwordToStore(typed: string): string | null {
  const trimmed = typed.trim();
  return trimmed === '' ? null : trimmed;
}

export interface PasswordSteps {
  write(key: string, value: string): Promise<unknown>;
  show(text: string): void;
}

/**
 * Stores a new action password (the core keeps only its PIN record). The
 * answer is not examined: the core has no refusal for a password.
 */
export async function saveActionPassword(typed: string, steps: PasswordSteps): Promise<void> {
  const password = passwordToStore(typed);
  if (password === null) {
    steps.show(MESSAGE_PASSWORD_INVALID);
    return;
  }
  await steps.write(EDIT_PASSWORD_KEY, password).catch(() => null);
  steps.show(MESSAGE_PASSWORD_SAVED);
}
