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
 * The contrast ratio axe measures on each excepted element shown, as "selector: ratio" lines,
 * so that a run shows what the exceptions stand for.
 */
export async function exceptedRatios(page: Page, exceptions: readonly ContrastException[]): Promise<string[]> {
  const lines: string[] = [];
  for (const exception of exceptions) {
    if ((await page.locator(exception.selector).count()) === 0) continue;
    const results = await new AxeBuilder({ page }).withRules(['color-contrast']).include(exception.selector).analyze();
    for (const node of results.violations.flatMap((violation) => violation.nodes)) {
      const ratio = (node.any[0]?.data as { contrastRatio?: number } | undefined)?.contrastRatio;
      lines.push(`${exception.selector} ${node.target.join(' ')} : ${ratio}:1 (noté ${exception.ratio})`);
    }
  }
  return lines;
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
