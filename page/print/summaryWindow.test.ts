import { describe, expect, it } from 'vitest';
import { openSummaryWindow, type WindowOpener } from './summaryWindow';

/** A window whose document records what is done to it, and an opener that records the rest. */
function fakes(openable: boolean) {
  const steps: string[] = [];
  const clickListeners: (() => void)[] = [];
  const scheduled: { action: () => void; milliseconds: number }[] = [];
  const messages: string[] = [];
  const opens: string[][] = [];
  const fakeWindow = {
    closed: false,
    print: () => steps.push('print'),
    document: {
      open: () => steps.push('open'),
      write: (text: string) => steps.push(`write ${text}`),
      close: () => steps.push('close'),
      querySelector: () => ({ sheet: {} }),
      getElementById: (id: string) =>
        id === 'print-button' ? { addEventListener: (type: string, listener: () => void) => type === 'click' && clickListeners.push(listener) } : null,
    },
  };
  const opener: WindowOpener = {
    open: (...args) => {
      opens.push(args);
      return openable ? (fakeWindow as unknown as Window) : null;
    },
    showMessage: (text) => messages.push(text),
    later: (action, milliseconds) => scheduled.push({ action, milliseconds }),
  };
  return { opener, fakeWindow, steps, clickListeners, scheduled, messages, opens };
}

describe('summary window', () => {
  it('writes the document in one piece, prints half a second later and again from its button', () => {
    const { opener, fakeWindow, steps, clickListeners, scheduled, messages, opens } = fakes(true);
    expect(openSummaryWindow('<p>résumé</p>', opener)).toBe(true);
    expect(opens).toEqual([['', '_blank', 'width=1000,height=800']]);
    expect(steps).toEqual(['open', 'write <p>résumé</p>', 'close']);
    expect(scheduled.map((entry) => entry.milliseconds)).toEqual([500]);
    scheduled[0].action();
    expect(steps.slice(3)).toEqual(['print']);
    expect(clickListeners).toHaveLength(1);
    clickListeners[0]();
    expect(steps.slice(3)).toEqual(['print', 'print']);
    // A window the user has already closed is left alone.
    fakeWindow.closed = true;
    clickListeners[0]();
    expect(steps.slice(3)).toEqual(['print', 'print']);
    expect(messages).toEqual([]);
  });

  it('tells the user when no window could be opened, and does nothing else', () => {
    const { opener, steps, scheduled, messages } = fakes(false);
    expect(openSummaryWindow('<p>résumé</p>', opener)).toBe(false);
    expect(messages).toEqual(['Impossible d’ouvrir la fenêtre PDF. Autorisez les fenêtres pop-up pour cette application.']);
    expect(steps).toEqual([]);
    expect(scheduled).toEqual([]);
  });
});
