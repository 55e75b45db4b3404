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

/** What follows a change to one dossier: its read-back, asked right behind the change, then shown. */
export interface AfterDossierChange<A = unknown> {
  askReadBack(): A;
  reload(asked: A): Promise<void>;
}

/** Undoes the dossier's last payment or modification, once confirmed. */
export async function undoLastChange<A>(dossierId: number, after: AfterDossierChange<A>): Promise<void> {
  if (!(await askConfirmation(UNDO_QUESTION))) return;
  const sent = sendQuietly(`/native/rentals/${dossierId}/undo-last-change`, 'POST');
  const readBack = after.askReadBack();
  const answer = await sent;
  if (!answer?.ok) {
    void showMessage(undoRefusedMessage(answer?.data));
    return;
  }
  try {
    await after.reload(readBack);
  } catch (failure) {
    console.error('VORA : rechargement des listes impossible après l’annulation.', failure);
  }
  void showMessage(undoneMessage(answer.data));
}

/** Deletes the dossier once confirmed; its movements stay in the history. Nothing is told. */
export async function deleteDossier<A>(dossierId: number, after: AfterDossierChange<A>): Promise<void> {
  if (!(await askConfirmation(DELETE_QUESTION))) return;
  const sent = sendQuietly(`/native/rentals/${dossierId}`, 'DELETE');
  const readBack = after.askReadBack();
  await sent;
  after.reload(readBack).catch((failure) => console.error('VORA : rechargement des listes impossible après la suppression.', failure));
}
