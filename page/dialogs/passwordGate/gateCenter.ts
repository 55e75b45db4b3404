import type { GateAction } from './gateCheck';

/**
 * The action password asked from anywhere on the page, as a question that
 * answers true once the right password was typed and false when the gate was
 * closed. One gate is open at a time; a request raised while one is open
 * waits its turn.
 */

export interface PendingGate {
  action: GateAction;
  answer(admitted: boolean): void;
}

type Listener = (current: PendingGate | null) => void;

const queue: PendingGate[] = [];
const listeners = new Set<Listener>();

function notify() {
  const current = queue[0] ?? null;
  listeners.forEach((listener) => listener(current));
}

export function askActionPassword(action: GateAction): Promise<boolean> {
  return new Promise((resolve) => {
    const pending: PendingGate = {
      action,
      answer(admitted) {
        if (queue[0] !== pending) return;
        queue.shift();
        resolve(admitted);
        notify();
      },
    };
    queue.push(pending);
    if (queue.length === 1) notify();
  });
}

export function currentGate(): PendingGate | null {
  return queue[0] ?? null;
}

export function subscribeToGates(listener: Listener): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}
