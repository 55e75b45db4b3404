import AxeBuilder from '@axe-core/playwright';
import type { Page } from '@playwright/test';

/**
 * An element whose text colour comes from a theme colour the screens are drawn with: the
 * contrast rule is left out on that element alone, its measured ratio written beside it.
 */
export interface ContrastException {
  selector: string;
  ratio: string;
  what: string;
}

export interface Finding {
  rule: string;
  impact: string | null | undefined;
  targets: string[];
  summary: string;
}

const BLOCKING = new Set(['serious', 'critical']);

/** Waits until the dialogs' fades and every other animation have ended (axe reads colours as drawn). */
export async function settled(page: Page) {
  await page.waitForFunction(() => document.getAnimations().every((animation) => animation.playState !== 'running'));
}

function findings(results: Awaited<ReturnType<AxeBuilder['analyze']>>): Finding[] {
  return results.violations
    .filter((violation) => BLOCKING.has(violation.impact ?? ''))
    .map((violation) => ({
      rule: violation.id,
      impact: violation.impact,
      targets: violation.nodes.map((node) => node.target.join(' ')),
      summary: violation.nodes.map((node) => node.failureSummary ?? '').join(' | '),
    }));
}

/**
 * The serious and critical violations axe finds on the page as shown: every rule on every
 * element, but the contrast rule on the excepted elements.
 */
export async function blockingViolations(page: Page, exceptions: readonly ContrastException[]): Promise<Finding[]> {
  await settled(page);
  const allButContrast = await new AxeBuilder({ page }).disableRules(['color-contrast']).analyze();
  let contrast = new AxeBuilder({ page }).withRules(['color-contrast']);
  for (const exception of exceptions) contrast = contrast.exclude(exception.selector);
  return [...findings(allButContrast), ...findings(await contrast.analyze())];
}
