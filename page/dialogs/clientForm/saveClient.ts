import { errorText, requestJson, type JsonAnswer } from '../../bridge/readJson';
import type { Client } from '../../calc/records';
import { showMessage } from '../messageCenter';
import { clientBody, entryProblem, type ClientEntry } from './clientEntry';

const SAVE_REFUSED = 'Erreur lors de l’enregistrement du client location : ';
const NO_ANSWER = 'API indisponible.';

/** Told when the edited client's stored attachments could not be read: nothing is sent. */
export function piecesUnreadMessage(): string {
  return SAVE_REFUSED + 'pièces justificatives enregistrées illisibles, rien n’a été changé.';
}

/** Told when a save is refused: the core's reason, or that it could not be reached. */
export function saveRefusedMessage(answer: unknown): string {
  return SAVE_REFUSED + (errorText(answer) || NO_ANSWER);
}

async function send(edited: Client | null, body: Record<string, string>): Promise<JsonAnswer | null> {
  try {
    return edited === null
      ? await requestJson('/native/rental-clients', 'POST', body)
      : await requestJson(`/native/rental-clients/${edited.id}`, 'PUT', body);
  } catch {
    return null;
  }
}

export interface AfterClientSave {
  /** Closes the form and starts the next one from a blank entry. */
  closeForm(): void;
  reload(): Promise<void>;
}

/**
 * Creates the client (none edited) or updates the edited one. A refused entry
 * or save is told and leaves the form as it is. Answers whether it was saved.
 */
export async function saveClient(edited: Client | null, entry: ClientEntry, tabId: string, after: AfterClientSave): Promise<boolean> {
  const problem = entryProblem(entry);
  if (problem) {
    void showMessage(problem);
    return false;
  }
  const answer = await send(edited, clientBody(entry, tabId));
  if (!answer?.ok) {
    void showMessage(saveRefusedMessage(answer?.data));
    return false;
  }
  after.closeForm();
  try {
    await after.reload();
  } catch (failure) {
    console.error('VORA : rechargement des listes impossible après l’enregistrement du client.', failure);
  }
  return true;
}
