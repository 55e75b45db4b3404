import { expect, type Locator, type Page } from '@playwright/test';

/** What holds focus: a mark to tell elements apart, and whether its focus ring is drawn. */
export interface FocusStop {
  mark: string;
  inside: boolean;
  ring: boolean;
  /** A date field: Tab moves between its day, month, year and calendar button before leaving it. */
  segmented: boolean;
  /** The element's opening tag and outline, to tell which one failed. */
  described: string;
}

/**
 * The element that holds focus, given a mark of its own the first time it is met, whether it
 * lies inside `scope` (a CSS selector), and whether a focus ring is drawn on it: it shows as
 * keyboard focus, with an outline, the blue border of a field of the shared look, or, for a table row, the band on its cells.
 */
export function focusStop(page: Page, scope: string): Promise<FocusStop> {
  return page.evaluate((scope) => {
    const active = document.activeElement as HTMLElement | null;
    if (!active || active === document.body) return { mark: 'body', inside: false, ring: false, segmented: false, described: 'body' };
    const marked = active.dataset.focusMark ?? String(document.querySelectorAll('[data-focus-mark]').length + 1);
    active.dataset.focusMark = marked;
    const style = getComputedStyle(active);
    const outlined = style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2;
    // The cells' own rule is one inset shadow; the band adds a dark and a light line above and below.
    const banded = active.matches('tr') && getComputedStyle(active.querySelector('td')!).boxShadow.split('inset').length - 1 >= 4;
    const segmented = active instanceof HTMLInputElement && ['date', 'time', 'datetime-local', 'month', 'week'].includes(active.type);
    // A date field's focus sits in its parts and its calendar button, not always seen as on the field itself.
    const keyboardFocus = active.matches(':focus-visible') || (segmented && active.matches(':focus-within'));
    // Fields and list boxes of the shared look mark focus with their blue border (#2563ebb3) instead.
    const bordered = active.matches('.input-dark') && style.borderTopColor.startsWith('rgba(37, 99, 235');
    const ring = keyboardFocus && (outlined || banded || bordered);
    const described = `${active.outerHTML.slice(0, 160)} — outline ${style.outlineStyle} ${style.outlineWidth}, focus-visible ${active.matches(':focus-visible')}`;
    return { mark: marked, inside: active.closest(scope) !== null, ring, segmented, described };
  }, scope);
}

function withoutRepeats(marks: string[]): string[] {
  // A date field takes one Tab per part of the date (day, month, year, calendar button) without moving focus.
  return marks.filter((mark, index) => mark !== marks[index - 1]);
}

/**
 * Presses Tab (or Shift+Tab) until focus is back where it started, at most `most` times; every
 * stop met must lie inside `scope` with its ring drawn. Answers the stops' marks in order.
 */
export async function tabRound(page: Page, scope: string, backwards: boolean, most = 80): Promise<string[]> {
  const start = await focusStop(page, scope);
  const marks = [start.mark];
  for (let press = 0; press < most; press++) {
    await page.keyboard.press(backwards ? 'Shift+Tab' : 'Tab');
    const stop = await focusStop(page, scope);
    expect(stop.inside, `arrêt ${marks.length + 1} hors de ${scope} : ${stop.described}`).toBe(true);
    expect(stop.ring, `arrêt ${marks.length + 1} sans anneau de focus visible : ${stop.described}`).toBe(true);
    const movingWithinStart = stop.segmented && marks[marks.length - 1] === start.mark;
    if (stop.mark === start.mark && !movingWithinStart) return withoutRepeats(marks);
    marks.push(stop.mark);
  }
  throw new Error(`le tour des arrêts de ${scope} ne revient pas au départ en ${most} tabulations`);
}

/** Presses Tab until `target` has focus, at most `most` times. */
export async function tabTo(page: Page, target: Locator, most = 60) {
  for (let press = 0; press < most; press++) {
    if (await target.evaluate((element) => element === document.activeElement)) return;
    await page.keyboard.press('Tab');
  }
  await expect(target).toBeFocused();
}
