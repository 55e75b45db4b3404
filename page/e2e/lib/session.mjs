import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { CoreProcess } from './coreProcess.mjs';
import { installDesktopBridge } from './desktopBridge.mjs';
import { CORE_BINARY } from './paths.mjs';

/** The fixed clock shared by the core and the page: Wednesday 15 May 2024, 10:00. */
export const TODAY = '2024-05-15';
export const NOW = `${TODAY} 10:00:00`;

/**
 * One test's world: a fresh database, its own core process and a fresh
 * browser context whose page talks to that core, both at the same clock.
 */
export async function openSession(browser, siteUrl, options = {}) {
  const folder = await mkdtemp(join(tmpdir(), 'vora-e2e-'));
  const dbPath = options.dbPathIn ? options.dbPathIn(folder) : join(folder, 'credits.db');
  const core = new CoreProcess(CORE_BINARY, dbPath, NOW);
  const context = await browser.newContext({
    viewport: options.viewport ?? { width: 1440, height: 1000 },
    timezoneId: 'Indian/Antananarivo',
    locale: 'fr-FR',
  });
  await context.clock.setFixedTime(new Date('2024-05-15T10:00:00+03:00'));
  await installDesktopBridge(context, core);
  // The desktop host enforces the same policy as the test server: any violation fails the test.
  await context.addInitScript(() => {
    window.__cspViolations = [];
    document.addEventListener('securitypolicyviolation', (event) => {
      window.__cspViolations.push(`${event.violatedDirective} ${event.blockedURI}`);
    });
  });
  const page = await context.newPage();
  const consoleErrors = [];
  page.on('pageerror', (error) => consoleErrors.push(String(error)));
  return {
    page,
    core,
    folder,
    consoleErrors,
    open: async () => {
      await page.goto(siteUrl);
      await page.locator('.home-app').waitFor();
    },
    policyViolations: () => page.evaluate(() => window.__cspViolations ?? []).catch(() => []),
    close: async () => {
      await context.close();
      await core.stop();
      await rm(folder, { recursive: true, force: true });
    },
  };
}
