import { errorText, requestJson } from '../../bridge/readJson';
import { askConfirmation, showMessage } from '../messageCenter';

export const DELETE_CLIENT_QUESTION = 'Supprimer ce client ? Les dossiers actifs bloqueront la suppression.';

/** Told when the deletion is refused: the core's reason, or a general one. */
export function deleteRefusedMessage(answer: unknown): string {
  return `Erreur suppression client : ${errorText(answer) || 'Suppression impossible'}`;
}

export interface AfterClientDelete {
  reload(): Promise<void>;
  /** Called once the client is gone, with its id. */
  deleted(clientId: number): void;
}

/** Deletes a client once confirmed; the core refuses while one of its dossiers is open. */
export async function deleteClient(clientId: number, after: AfterClientDelete): Promise<boolean> {
  if (!(await askConfirmation(DELETE_CLIENT_QUESTION))) return false;
  let answer;
  try {
    answer = await requestJson(`/native/rental-clients/${clientId}`, 'DELETE');
  } catch {
    answer = null;
  }
  if (!answer?.ok) {
    void showMessage(deleteRefusedMessage(answer?.data));
    return false;
  }
  try {
    await after.reload();
  } catch (failure) {
    console.error('VORA : rechargement des listes impossible après la suppression du client.', failure);
  }
  after.deleted(clientId);
  return true;
}
