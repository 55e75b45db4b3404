import type { Page } from '@playwright/test';
import { expect } from '../fixtures';

/** A window the page opened, as the watch below leaves it. */
type PrintedWindow = Window & { __prints: number; __written: string[] };

/**
 * Wraps window.open so that each window it opens counts its print calls
 * (in place of the system print dialog) and keeps what is written into it.
 */
export async function watchPrintedWindows(page: Page) {
  await page.evaluate(() => {
    const open = window.open.bind(window);
    window.open = (...args: Parameters<typeof window.open>) => {
      const opened = open(...args) as PrintedWindow | null;
      if (opened) {
        opened.__prints = 0;
        opened.__written = [];
        opened.print = () => {
          opened.__prints += 1;
        };
        const write = opened.document.write.bind(opened.document);
        opened.document.write = (...text: string[]) => {
          opened.__written.push(text.join(''));
          write(...text);
        };
      }
      return opened;
    };
  });
}

/** How many times the watched window has been asked to print. */
export function printsOf(popup: Page): Promise<number> {
  return popup.evaluate(() => (window as unknown as PrintedWindow).__prints);
}

/** The texts written into the watched window, in order. */
export function writtenInto(popup: Page): Promise<string[]> {
  return popup.evaluate(() => (window as unknown as PrintedWindow).__written);
}

/** Presses what opens a printed window; answers the new window once its print has run. */
export async function printedFrom(page: Page, press: () => Promise<unknown>): Promise<Page> {
  const [popup] = await Promise.all([page.waitForEvent('popup'), press()]);
  await expect.poll(() => printsOf(popup)).toBe(1);
  return popup;
}
