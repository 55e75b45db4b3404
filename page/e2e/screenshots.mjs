/**
 * Screenshots of every screen and dialog in each theme, on a small sample store served by the real core:
 *   cd page && npx vite build --outDir /tmp/dist && VORA_PAGE_DIST=/tmp/dist node e2e/screenshots.mjs [folder]
 * PNGs go to the folder given (default /tmp/vora-shots). Needs what the e2e suite needs: the built page,
 * build/vora-request and Chromium. A tool for looking at the screens by eye, not a test.
 */
import { mkdirSync } from 'node:fs';
import { chromium } from '@playwright/test';
import { LAUNCH_OPTIONS } from './lib/browser.mjs';
import { DIST_DIR } from './lib/paths.mjs';
import { openSession } from './lib/session.mjs';
import { startStaticServer } from './lib/staticServer.mjs';
import { Photographer } from './screenshots/captures.mjs';
import { seedSampleStore } from './screenshots/seed.mjs';

const folder = process.argv[2] ?? '/tmp/vora-shots';
mkdirSync(folder, { recursive: true });

const server = await startStaticServer(DIST_DIR);
const browser = await chromium.launch(LAUNCH_OPTIONS);
const session = await openSession(browser, server.url);
try {
  await seedSampleStore(session.core);
  await session.open();
  const photographer = new Photographer(session.page, folder);
  await photographer.all();
  const problems = [...session.pageErrors, ...session.policyViolations];
  for (const problem of problems) console.warn(`problème de la page : ${problem}`);
  console.log(`${photographer.taken.length} captures dans ${folder}`);
  if (problems.length > 0) process.exitCode = 1;
} finally {
  await session.close();
  await browser.close();
  await server.close();
}
