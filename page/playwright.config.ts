import { defineConfig } from '@playwright/test';
import { LAUNCH_OPTIONS } from './e2e/lib/browser.mjs';

// Reports and failure traces; VORA_E2E_OUT moves them (for several runs side by side).
const out = process.env.VORA_E2E_OUT ?? '.';

export default defineConfig({
  testDir: './e2e/specs',
  testMatch: '*.spec.ts',
  globalSetup: './e2e/globalSetup.ts',
  // One test at a time: the suite must be deterministic on a small machine.
  workers: 1,
  fullyParallel: false,
  retries: 0,
  forbidOnly: true,
  // Web-first assertions wait this long; the machine running the suite is small and shared.
  expect: { timeout: 10_000 },
  outputDir: `${out}/test-results`,
  reporter: [['list'], ['html', { open: 'never', outputFolder: `${out}/playwright-report` }]],
  use: {
    headless: true,
    launchOptions: LAUNCH_OPTIONS,
    trace: 'retain-on-failure',
    screenshot: 'only-on-failure',
  },
});
