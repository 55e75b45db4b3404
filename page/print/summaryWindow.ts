import { PRINT_BUTTON_ID } from './summaryDocument';

export const POPUP_BLOCKED = 'Impossible d’ouvrir la fenêtre PDF. Autorisez les fenêtres pop-up pour cette application.';
export const PRINT_DELAY_MS = 500;
const WINDOW_FEATURES = 'width=1000,height=800';

/** What opening a summary needs from the page: a new window, the message dialog and a timer. */
export interface WindowOpener {
  open: (url: string, target: string, features: string) => Window | null;
  showMessage: (text: string) => void;
  later: (action: () => void, milliseconds: number) => void;
}

/**
 * A window opened from the page inherits the page's content policy, which refuses
 * inline script and may refuse inline style text. So the page itself starts the
 * print and answers the print button; and when the document's own stylesheet was
 * refused, the same rules are adopted through the window's style-sheet objects.
 */
function adoptRefusedStyle(opened: Window) {
  const style = opened.document.querySelector('style');
  if (!style || style.sheet) return;
  try {
    const sheet = new (opened as Window & typeof globalThis).CSSStyleSheet();
    sheet.replaceSync(style.textContent ?? '');
    opened.document.adoptedStyleSheets = [sheet];
  } catch (failure) {
    console.error('VORA : mise en forme du résumé impossible.', failure);
  }
}

/**
 * Writes the document into a new window, then shows the print dialog half a
 * second later; the document's button shows it again. Each call opens a window
 * of its own. Answers false when no window could be opened (the user is told).
 */
export function openSummaryWindow(html: string, opener: WindowOpener): boolean {
  const opened = opener.open('', '_blank', WINDOW_FEATURES);
  if (!opened) {
    opener.showMessage(POPUP_BLOCKED);
    return false;
  }
  const document = opened.document;
  document.open();
  document.write(html);
  document.close();
  adoptRefusedStyle(opened);
  const print = () => {
    if (!opened.closed) opened.print();
  };
  document.getElementById(PRINT_BUTTON_ID)?.addEventListener('click', print);
  opener.later(print, PRINT_DELAY_MS);
  return true;
}
