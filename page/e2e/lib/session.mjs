import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { CoreProcess } from './coreProcess.mjs';
import { installDesktopBridge } from './desktopBridge.mjs';
import { CORE_BINARY } from './paths.mjs';

/** The fixed clock shared by the core and the page: Wednesday 15 May 2024, 10:00. */
export const TODAY = '2024-05-15';
export const NOW = `${TODAY} 10:00:00`;
const PAGE_TIME = new Date('2024-05-15T10:00:00+03:00');

/** A desktop-sized window in Antananarivo, in French. */
export const CONTEXT_OPTIONS = {
  viewport: { width: 1440, height: 1000 },
  timezoneId: 'Indian/Antananarivo',
  locale: 'fr-FR',
};

/**
 * A fresh temporary folder with its own core process on a database in it
 * (`dbPathIn(folder)` chooses the path; credits.db by default).
 */
export async function startCore(dbPathIn) {
  const folder = await mkdtemp(join(tmpdir(), 'vora-e2e-'));
  const dbPath = dbPathIn ? dbPathIn(folder) : join(folder, 'credits.db');
  const core = new CoreProcess(CORE_BINARY, dbPath, NOW);
  return {
    core,
    folder,
    stop: async () => {
      await core.stop();
      await rm(folder, { recursive: true, force: true });
    },
  };
}

/**
 * Readies a fresh browser context for the page: the fixed clock, the desktop
 * bridge answering from `core` (none when `core` is null: the page then keeps
 * its data in the browser's local storage), and `onPolicyViolation(text)` called
 * for each content-security-policy violation (the desktop host enforces the same
 * policy as the test server); `holds`, answers a test keeps back (answerHolds.mjs).
 */
export async function prepareContext(context, core, onPolicyViolation, holds) {
  await context.clock.setFixedTime(PAGE_TIME);
  if (core) await installDesktopBridge(context, core, holds);
  await context.exposeBinding('__voraPolicyViolation', (_source, text) => onPolicyViolation(text));
  await context.addInitScript(() => {
    document.addEventListener('securitypolicyviolation', (event) => {
      window.__voraPolicyViolation(`${event.violatedDirective} ${event.blockedURI}`);
    });
  });
}

/**
 * Calls `onError(text)` for each uncaught error of the page. Under the fixed
 * clock, timer and animation-frame callbacks run from Playwright's clock
 * script, which catches what they throw and logs it with console.error
 * instead of letting it reach pageerror: those logs count as uncaught errors.
 */
export function watchPageErrors(page, onError) {
  page.on('pageerror', (error) => onError(String(error)));
  page.on('console', (message) => {
    const fromClock = message.location().url === '' && /\bat ClockController\./.test(message.text());
    if (message.type() === 'error' && fromClock) onError(message.text().split('\n')[0]);
  });
}

/**
 * One page on its own core, outside the test runner (used by screenshots.mjs).
 */
export async function openSession(browser, siteUrl, options = {}) {
  const { core, folder, stop } = await startCore(options.dbPathIn);
  const context = await browser.newContext(CONTEXT_OPTIONS);
  const policyViolations = [];
  await prepareContext(context, core, (text) => policyViolations.push(text));
  const page = await context.newPage();
  const pageErrors = [];
  watchPageErrors(page, (text) => pageErrors.push(text));
  return {
    page,
    core,
    folder,
    pageErrors,
    policyViolations,
    open: async () => {
      await page.goto(siteUrl);
      await page.locator('.home-app').waitFor();
    },
    close: async () => {
      await context.close();
      await stop();
    },
  };
}
