import { requestJson, errorText } from '../bridge/readJson';
import { askConfirmation, showMessage } from './messageCenter';

export const UNDO_QUESTION = 'Annuler la dernière modification ou le dernier versement de ce dossier ?';
export const DELETE_QUESTION = 'Supprimer ce dossier ? L’historique restera conservé.';

/** Told when the core refuses to undo: its reason, or a general one when it gives none. */
export function undoRefusedMessage(answer: unknown): string {
  return `Annulation impossible : ${errorText(answer) || 'aucun changement annulable trouvé.'}`;
}

/** Told once the last change is undone: the core's wording, or a general one. */
export function undoneMessage(answer: unknown): string {
  const message = answer && typeof answer === 'object' ? (answer as { message?: unknown }).message : undefined;
  return typeof message === 'string' && message !== '' ? message : 'Dernier changement annulé.';
}

async function sendQuietly(path: string, method: string) {
  try {
    return await requestJson(path, method);
  } catch {
    return null;
  }
}

/** Undoes the dossier's last payment or modification, once confirmed. */
export async function undoLastChange(dossierId: number, reload: () => Promise<void>): Promise<void> {
  if (!(await askConfirmation(UNDO_QUESTION))) return;
  const answer = await sendQuietly(`/native/rentals/${dossierId}/undo-last-change`, 'POST');
  if (!answer?.ok) {
    void showMessage(undoRefusedMessage(answer?.data));
    return;
  }
  try {
    await reload();
  } catch (failure) {
    console.error('VORA : rechargement des listes impossible après l’annulation.', failure);
  }
  void showMessage(undoneMessage(answer.data));
}

/** Deletes the dossier once confirmed; its movements stay in the history. Nothing is told. */
export async function deleteDossier(dossierId: number, reload: () => Promise<void>): Promise<void> {
  if (!(await askConfirmation(DELETE_QUESTION))) return;
  await sendQuietly(`/native/rentals/${dossierId}`, 'DELETE');
  reload().catch((failure) => console.error('VORA : rechargement des listes impossible après la suppression.', failure));
}
