import { holdDialog, releaseDialog, topDialog, type HeldDialogs } from './heldDialogs';
import { firstStop, tabStops, wrappedStop } from './tabStops';

/**
 * The keyboard of the open dialogs: the top one keeps Tab and focus inside it and closes
 * on Escape (unless it cannot be closed); on closing, focus goes back to what opened it.
 */

interface DialogHandle {
  panel: () => HTMLElement | null;
  closable: () => boolean;
  close: () => void;
}

let held: HeldDialogs<Element> = [];
const handles = new Map<number, DialogHandle>();
let nextId = 1;
let listening = false;

function topHandle(): DialogHandle | null {
  const top = topDialog(held);
  return top ? (handles.get(top.id) ?? null) : null;
}

/** Whether a dialog is open (the screen's shortcuts are off meanwhile). */
export function isDialogOpen(): boolean {
  return held.length > 0;
}

function onKeyDown(event: KeyboardEvent) {
  const top = topHandle();
  const panel = top?.panel();
  if (!top || !panel || event.defaultPrevented) return;
  if (event.key === 'Escape') {
    event.preventDefault();
    if (top.closable()) top.close();
    return;
  }
  if (event.key !== 'Tab' || event.ctrlKey || event.altKey || event.metaKey) return;
  const stops = tabStops(panel);
  const target = wrappedStop(stops, document.activeElement, event.shiftKey);
  if (stops.length === 0 || target) event.preventDefault();
  target?.focus();
}

/** Focus that escapes the top dialog (by a click beside it, a script) is brought back into it. */
function onFocusIn(event: FocusEvent) {
  const panel = topHandle()?.panel();
  if (!panel || !(event.target instanceof Node) || panel.contains(event.target)) return;
  firstStop(panel)?.focus();
}

function listen() {
  if (listening) return;
  listening = true;
  document.addEventListener('keydown', onKeyDown);
  document.addEventListener('focusin', onFocusIn);
}

function canTakeFocus(element: Element | null): element is HTMLElement {
  if (!(element instanceof HTMLElement) || !element.isConnected || element === document.body) return false;
  if ((element as HTMLButtonElement).disabled) return false;
  return element.getClientRects().length > 0;
}

/** Where focus goes when what opened the dialog is gone: the dialog beneath, or the screen's own place. */
function fallbackFocus(): HTMLElement | null {
  const panel = topHandle()?.panel();
  if (panel) return firstStop(panel);
  return document.querySelector<HTMLElement>('[data-focus-home]');
}

/** Opens a dialog's hold on the keyboard and focuses its first field; answers its closing. */
export function holdKeyboard(handle: DialogHandle): () => void {
  listen();
  const id = nextId++;
  held = holdDialog(held, id, document.activeElement);
  handles.set(id, handle);
  const panel = handle.panel();
  const first = panel ? firstStop(panel) : null;
  if (first) first.focus();
  else panel?.focus();
  return () => {
    const inside = (dialog: number, element: Element) => handles.get(dialog)?.panel()?.contains(element) ?? false;
    const release = releaseDialog(held, id, inside);
    held = release.held;
    handles.delete(id);
    if (!release.wasTop) return;
    const target = canTakeFocus(release.focusBack) ? release.focusBack : fallbackFocus();
    target?.focus();
  };
}
