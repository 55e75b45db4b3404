import { requestJson } from '../../bridge/readJson';
import { askConfirmation, showMessage } from '../messageCenter';
import { askActionPassword } from '../passwordGate/gateCenter';

export const RESET_PATH = '/native/reset/all';
export const RESET_PHRASE = 'ENTDUXLHS IWLN';
export const QUESTION_RESET_FIRST =
  'AVERTISSEMENT : cette action supprime définitivement tous les clients, contrats et historiques de location. Continuer ?';
export const QUESTION_RESET_LAST = 'Dernière confirmation : voulez-vous vraiment réinitialiser toutes les données ?';
export const MESSAGE_RESET_FAILED = 'Erreur pendant la réinitialisation.';
export const MESSAGE_RESET_DONE = 'Toutes les données ont été réinitialisées.';

export interface ResetSteps {
  /** The action password gate: true once the right password was typed. */
  passGate(): Promise<boolean>;
  ask(question: string): Promise<boolean>;
  send(): Promise<boolean>;
  reload(): Promise<void>;
  closeDialog(): void;
  show(text: string): void;
}

/**
 * Erases clients, dossiers and movements once the action password was given,
 * after two confirmations. The
 * settings stay as they are, so the rate lists and tabs are not read again.
 */
export async function resetAllData(steps: ResetSteps): Promise<void> {
  if (!(await steps.passGate())) return;
  if (!(await steps.ask(QUESTION_RESET_FIRST))) return;
  if (!(await steps.ask(QUESTION_RESET_LAST))) return;
  if (!(await steps.send())) {
    steps.show(MESSAGE_RESET_FAILED);
    return;
  }
  await steps.reload();
  steps.closeDialog();
  steps.show(MESSAGE_RESET_DONE);
}

export async function sendReset(): Promise<boolean> {
  try {
    return (await requestJson(RESET_PATH, 'POST', { confirm: RESET_PHRASE })).ok;
  } catch {
    return false;
  }
}

/** The reset as the settings dialog runs it. */
export function resetSteps(reload: () => Promise<void>, closeDialog: () => void): ResetSteps {
  return {
    passGate: () => askActionPassword('reset'),
    ask: askConfirmation,
    send: sendReset,
    reload: () => reload().catch((failure) => console.error('VORA : rechargement des listes impossible après la réinitialisation.', failure)),
    closeDialog,
    show: (text) => void showMessage(text),
  };
}
