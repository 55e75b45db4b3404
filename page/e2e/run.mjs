import { existsSync, mkdirSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import { registeredTests } from './lib/registry.mjs';
import { CHROMIUM, CORE_BINARY, DIST_DIR, PAGE_DIR } from './lib/paths.mjs';
import { openSession } from './lib/session.mjs';
import { startStaticServer } from './lib/staticServer.mjs';

const FAILURE_SHOTS = process.env.VORA_E2E_SHOTS ?? '/tmp/vora-e2e-failures';
const LAUNCH_ARGS = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

function requireFile(path, hint) {
  if (existsSync(path)) return;
  console.error(`Fichier manquant : ${path} (${hint})`);
  process.exit(1);
}

async function loadSuites(filter) {
  const folder = join(PAGE_DIR, 'e2e', 'suites');
  const files = readdirSync(folder).filter((name) => name.endsWith('.test.mjs')).sort();
  for (const file of files) await import(pathToFileURL(join(folder, file)).href);
  return registeredTests.filter((entry) => !filter || entry.name.includes(filter));
}

async function runOne(browser, siteUrl, entry) {
  const session = await openSession(browser, siteUrl, entry.options.session ?? {});
  try {
    await session.open();
    await entry.body(session);
    if (session.consoleErrors.length > 0) throw new Error(`erreurs de la page : ${session.consoleErrors.join(' | ')}`);
    const violations = await session.policyViolations();
    if (violations.length > 0) throw new Error(`politique de sécurité du contenu enfreinte : ${violations.join(' | ')}`);
  } catch (error) {
    mkdirSync(FAILURE_SHOTS, { recursive: true });
    const shot = join(FAILURE_SHOTS, `${entry.name.replace(/[^\w-]+/g, '_')}.png`);
    await session.page.screenshot({ path: shot, fullPage: true }).catch(() => {});
    throw error;
  } finally {
    await session.close();
  }
}

async function main() {
  requireFile(join(DIST_DIR, 'index.html'), 'lancer npm run build');
  requireFile(CORE_BINARY, 'construire le cœur natif : cmake -S . -B build && cmake --build build');
  requireFile(CHROMIUM, 'installer chromium');

  const tests = await loadSuites(process.argv[2]);
  const server = await startStaticServer(DIST_DIR);
  // Each launch runs on a fresh temporary profile of its own, removed on close.
  const browser = await chromium.launch({ executablePath: CHROMIUM, headless: true, args: LAUNCH_ARGS });
  let passed = 0;
  let failed = 0;
  try {
    for (const entry of tests) {
      const started = Date.now();
      try {
        await runOne(browser, server.url, entry);
        passed += 1;
        console.log(`  ✓ ${entry.name} (${Date.now() - started} ms)`);
      } catch (error) {
        failed += 1;
        console.log(`  ✗ ${entry.name}\n      ${String(error?.stack ?? error).split('\n').slice(0, 25).join('\n      ')}`);
      }
    }
  } finally {
    await browser.close();
    await server.close();
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed === 0 && passed > 0 ? 0 : 1);
}

main().catch((error) => {
  console.error(error);
  console.log('0 passed, 1 failed');
  process.exit(1);
});
