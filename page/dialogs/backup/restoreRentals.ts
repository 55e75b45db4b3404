import { nativeFetch } from '../../bridge/dataBridge';
import { askConfirmation, showMessage } from '../messageCenter';
import { askActionPassword } from '../passwordGate/gateCenter';

export const RESTORE_PATH = '/native/restore/rentals';
export const QUESTION_RESTORE = 'Cette restauration remplacera les données location. Continuer ?';
export const MESSAGE_RESTORE_FAILED = 'Erreur lors de la restauration.';
export const MESSAGE_RESTORED = 'Restauration réussie.';

export interface RestoreSteps {
  /** The action password gate: true once the right password was typed. */
  passGate(): Promise<boolean>;
  ask(question: string): Promise<boolean>;
  /** Empties the file chooser, so that the same file can be chosen again. */
  clearChooser(): void;
  send(text: string): Promise<boolean>;
  /** The data reload and the rate and tab load. */
  reloadAll(): Promise<void>;
  closeDialog(): void;
  show(text: string): void;
}

/**
 * Replaces the rental data with the content of a backup file, once the action
 * password was given and the user agrees. A file that cannot be read restores
 * nothing and tells nothing.
 */
export async function restoreFromFile(file: Pick<Blob, 'text'>, steps: RestoreSteps): Promise<void> {
  if (!(await steps.passGate()) || !(await steps.ask(QUESTION_RESTORE))) {
    steps.clearChooser();
    return;
  }
  const reading = file.text();
  steps.clearChooser();
  let text: string;
  try {
    text = await reading;
  } catch (failure) {
    console.error('VORA : lecture du fichier de restauration impossible.', failure);
    return;
  }
  if (!(await steps.send(text))) {
    steps.show(MESSAGE_RESTORE_FAILED);
    return;
  }
  await steps.reloadAll();
  steps.closeDialog();
  steps.show(MESSAGE_RESTORED);
}

/** Sends the file's text as it is: the data bridge passes it on as JSON when it parses as JSON. */
export async function sendRestore(text: string): Promise<boolean> {
  try {
    const response = await nativeFetch(RESTORE_PATH, { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: text });
    return response.status >= 200 && response.status <= 299;
  } catch {
    return false;
  }
}

/** The restore as the settings dialog runs it. */
export function restoreSteps(input: HTMLInputElement, reloadAll: () => Promise<void>, closeDialog: () => void): RestoreSteps {
  return {
    passGate: () => askActionPassword('restore'),
    ask: askConfirmation,
    clearChooser: () => {
      input.value = '';
    },
    send: sendRestore,
    reloadAll,
    closeDialog,
    show: (text) => void showMessage(text),
  };
}
