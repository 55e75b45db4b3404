import { test as base, expect, type BrowserContext, type Page } from '@playwright/test';
import { AnswerHolds } from './lib/answerHolds.mjs';
import type { CoreProcess } from './lib/coreProcess.mjs';
import { CONTEXT_OPTIONS, prepareContext, startCore, watchPageErrors } from './lib/session.mjs';
import { SITE_URL_VARIABLE } from './globalSetup';

/**
 * Each test gets its own core on a fresh database, and a fresh browser context
 * (1440×1000, Antananarivo time, French, clock fixed at 15 May 2024 10:00) whose
 * page talks to that core through window.voraDesktop and has already opened the
 * home screen. An uncaught page error or a content-security-policy violation
 * fails the test after its body.
 */
export { expect };
export { NOW, TODAY } from './lib/session.mjs';

type Options = {
  /**
   * Chooses the database path inside the test's temporary folder (default: <folder>/credits.db).
   * Playwright takes any function given to test.use for a fixture, so hand the chooser
   * over through one:
   *   test.use({ dbPathIn: async ({}, use) => use((folder) => join(folder, 'autre.db')) });
   */
  dbPathIn: ((folder: string) => string) | undefined;
  /**
   * Whether the page gets the desktop bridge to the core (default). Without it the page
   * runs as in a plain browser, on its local-storage store: test.use({ desktopBridge: false }).
   */
  desktopBridge: boolean;
};

type Fixtures = {
  /** This test's own core process, on a fresh database, at the fixed clock. */
  core: CoreProcess;
  /** Page errors and policy violations gathered while the test runs; checked after it. */
  pageProblems: string[];
  /**
   * Answers of the core kept back from the page until released, for a read made to answer late:
   *   const hold = heldAnswers.hold('/api/settings/agency_'); … await hold.arrived; … hold.release();
   */
  heldAnswers: AnswerHolds;
};

function siteUrl(): string {
  const url = process.env[SITE_URL_VARIABLE];
  if (!url) throw new Error('Site de test non servi : lancer les tests par npm run e2e (playwright test).');
  return url;
}

export const test = base.extend<Options & Fixtures>({
  dbPathIn: [undefined, { option: true }],
  desktopBridge: [true, { option: true }],

  core: async ({ dbPathIn }, use) => {
    const started = await startCore(dbPathIn);
    try {
      await use(started.core);
    } finally {
      await started.stop();
    }
  },

  pageProblems: async ({}, use) => {
    const problems: string[] = [];
    await use(problems);
    if (problems.length > 0) {
      throw new Error(`La page a signalé des problèmes :\n  - ${problems.join('\n  - ')}`);
    }
  },

  heldAnswers: async ({}, use) => {
    await use(new AnswerHolds());
  },

  context: async ({ browser, core, desktopBridge, pageProblems, heldAnswers }, use) => {
    const context: BrowserContext = await browser.newContext(CONTEXT_OPTIONS);
    const onViolation = (text: string) => pageProblems.push(`politique de sécurité du contenu enfreinte : ${text}`);
    await prepareContext(context, desktopBridge ? core : null, onViolation, heldAnswers);
    try {
      await use(context);
    } finally {
      await context.close();
    }
  },

  page: async ({ context, pageProblems }, use) => {
    const page: Page = await context.newPage();
    watchPageErrors(page, (text: string) => pageProblems.push(`erreur de la page : ${text}`));
    await page.goto(siteUrl());
    await page.locator('.home-app').waitFor();
    await use(page);
    // A round trip after the body, so that reports the page has already queued arrive first.
    await page.evaluate(() => undefined).catch(() => {});
  },
});
