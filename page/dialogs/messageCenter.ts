/**
 * The page's only way to tell or ask the user something. Requests raised
 * while one is open wait their turn, so that one dialog is open at a time
 * and no caller is left without its answer.
 */

export type MessageKind = 'message' | 'confirmation';

/** The captions of a confirmation's two buttons, "OK" and "Annuler" unless given. */
export interface ConfirmationButtons {
  yes: string;
  no: string;
}

export interface PendingMessage {
  text: string;
  kind: MessageKind;
  buttons?: ConfirmationButtons;
  answer(yes: boolean): void;
}

type Listener = (current: PendingMessage | null) => void;

const queue: PendingMessage[] = [];
const listeners = new Set<Listener>();

function notify() {
  const current = queue[0] ?? null;
  listeners.forEach((listener) => listener(current));
}

function enqueue(text: string, kind: MessageKind, buttons?: ConfirmationButtons): Promise<boolean> {
  return new Promise((resolve) => {
    const pending: PendingMessage = {
      text,
      kind,
      buttons,
      answer(yes) {
        if (queue[0] !== pending) return;
        queue.shift();
        resolve(yes);
        notify();
      },
    };
    queue.push(pending);
    if (queue.length === 1) notify();
  });
}

export async function showMessage(text: string): Promise<void> {
  await enqueue(text, 'message');
}

export function askConfirmation(text: string, buttons?: ConfirmationButtons): Promise<boolean> {
  return enqueue(text, 'confirmation', buttons);
}

export function currentMessage(): PendingMessage | null {
  return queue[0] ?? null;
}

export function subscribeToMessages(listener: Listener): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}
