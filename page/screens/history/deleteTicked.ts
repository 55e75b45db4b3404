import { deleteConfirmationText, NOTHING_TICKED } from './historyTexts';
import type { TickedIds } from './ticks';

/** What the deletion of ticked rows needs from the page. */
export interface DeletionPorts {
  showMessage(text: string): Promise<void>;
  /** The action password gate: true once the right password was typed. */
  passGate(): Promise<boolean>;
  askConfirmation(text: string): Promise<boolean>;
  deleteMovement(id: number): Promise<unknown>;
  clearTicks(): void;
  reload(): Promise<void>;
}

/**
 * Deletes every ticked movement, hidden ones included, once the action
 * password was given (one gate for all the ticked rows) and the user agrees.
 * The deletions go out together; a refused or failed one is not reported:
 * after the reload its row is simply still there.
 */
export async function deleteTickedMovements(ticked: TickedIds, ports: DeletionPorts): Promise<void> {
  const ids = [...ticked];
  if (ids.length === 0) {
    await ports.showMessage(NOTHING_TICKED);
    return;
  }
  if (!(await ports.passGate())) return;
  if (!(await ports.askConfirmation(deleteConfirmationText(ids.length)))) return;
  await Promise.allSettled(ids.map((id) => ports.deleteMovement(id)));
  ports.clearTicks();
  await ports.reload();
}
