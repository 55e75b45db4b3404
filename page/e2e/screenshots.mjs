/**
 * Takes screenshots of the home screen and of each mode with a few dossiers,
 * for looking at the screens by eye: node e2e/screenshots.mjs [folder]
 * (default /tmp/vora-screens). Needs the built page (VORA_PAGE_DIST or dist)
 * and the core, like the e2e suite.
 */
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { chromium } from '@playwright/test';
import { LAUNCH_OPTIONS } from './lib/browser.mjs';
import { createClient, createDailyDossier, createDossier, createOneTimeDossier, pay } from './lib/fixtures.mjs';
import { DIST_DIR } from './lib/paths.mjs';
import { openMode } from './lib/screen.mjs';
import { openSession } from './lib/session.mjs';
import { startStaticServer } from './lib/staticServer.mjs';

const folder = process.argv[2] ?? '/tmp/vora-screens';
mkdirSync(folder, { recursive: true });

async function seed(core) {
  const rasoa = await createDossier(core, { name: 'Rasoa Voahangy', brand: 'Honda Wave', daily_rate: 8000, start_date: '2024-05-01', contract_days: 30 });
  await pay(core, rasoa, 8000);
  const andry = await createDossier(core, { name: 'Andry Be', brand: 'Yamaha Crypton', daily_rate: 8000, start_date: '2024-05-15', contract_days: 10 });
  await pay(core, andry, 20000);
  await createDossier(core, { name: 'Koto Rabe', brand: 'Kymco', daily_rate: 8000, start_date: '2024-05-13', contract_days: 400, end_date: '2025-08-15' });
  await createDossier(core, { name: 'Velo Mamy', brand: 'VTT', type: 'bicyclette', daily_rate: 4000, start_date: '2024-05-10', contract_days: 30 });
  await createDailyDossier(core, { name: 'Hery Tiana', brand: 'Tricycle', daily_rate: 5000, start_date: '2024-05-13', notes: 'APP_MODE=DAILY_SIMPLE|PANNE=A_LA_CHARGE_DU_CLIENT;MIN=5000;MAX=TOUS' });
  await createDailyDossier(core, { name: 'Lova Nirina', brand: 'Moto 125', daily_rate: 5000, start_date: '2024-05-06' });
  await createOneTimeDossier(core, { name: 'Avant Fin', brand: 'Toyota Vitz', daily_rate: 20000, start_date: '2024-05-14', end_date: '2024-05-20', contract_days: 6 });
  await createOneTimeDossier(core, { name: 'Echeance Jour', brand: 'Nissan', daily_rate: 20000, start_date: '2024-05-10', end_date: '2024-05-15', contract_days: 5 });
  await createClient(core, { nom: 'RASOA', prenoms: 'Voahangy', cin: '101234567890' });
  await createClient(core, { nom: 'ANDRY', prenoms: 'Be', cin: '' });
}

const server = await startStaticServer(DIST_DIR);
const browser = await chromium.launch(LAUNCH_OPTIONS);
const session = await openSession(browser, server.url);
try {
  await seed(session.core).catch((error) => console.warn(`données d’exemple incomplètes : ${error.message}`));
  await session.open();
  await session.page.screenshot({ path: join(folder, 'home.png'), fullPage: true });
  for (const [key, title] of [['sale', 'VENTE LOCATION'], ['daily', 'LOCATION JOURNALIERE SIMPLE'], ['onetime', 'LOCATION SIMPLE A PAYER UNE SEULE FOIS']]) {
    await openMode(session.page, title);
    if (key === 'sale') await session.page.getByRole('button', { name: '8.000 Ar / j' }).click();
    await session.page.waitForTimeout(300);
    await session.page.screenshot({ path: join(folder, `${key}.png`) });
    if (key === 'sale') {
      await session.page.getByRole('button', { name: 'Paramètres' }).click();
      // A summary window that cannot be opened raises a message above the settings dialog.
      await session.page.evaluate(() => {
        window.open = () => null;
      });
      await session.page.locator('tr[data-dossier-id] button', { hasText: 'PDF' }).first().evaluate((button) => button.click());
      await session.page.getByTestId('message-dialog').waitFor();
      await session.page.waitForTimeout(300);
      await session.page.screenshot({ path: join(folder, 'sale-message.png') });
      await session.page.getByTestId('message-dialog').getByRole('button', { name: 'OK' }).click();
      await session.page.getByTestId('dialog-settings').getByRole('button', { name: 'Fermer' }).click();
      await session.page.getByTestId('dialog-settings').waitFor({ state: 'detached' });
    }
    await session.page.getByRole('button', { name: 'Retour à l’accueil' }).click();
  }
  for (const problem of [...session.pageErrors, ...session.policyViolations]) console.warn(`problème de la page : ${problem}`);
  console.log(`captures dans ${folder}`);
} finally {
  await session.close();
  await browser.close();
  await server.close();
}
