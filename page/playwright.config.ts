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
  // The machine running the suite is small and shared: a test of many steps (or one that derives
  // PINs) may take tens of seconds under load. These bound a stuck test; they measure nothing.
  timeout: 120_000,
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
