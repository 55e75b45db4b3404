import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { CHROMIUM, CORE_BINARY, DIST_DIR } from './lib/paths.mjs';
import { startStaticServer } from './lib/staticServer.mjs';

/** Where the fixtures find the site served for this run. */
export const SITE_URL_VARIABLE = 'VORA_E2E_SITE_URL';

const REQUIREMENTS = [
  [join(DIST_DIR, 'index.html'), 'page non construite : lancer npm run build (ou vite build --outDir <dossier> et VORA_PAGE_DIST=<dossier>)'],
  [CORE_BINARY, 'cœur natif non construit : cmake -S . -B build && cmake --build build (ou indiquer VORA_REQUEST)'],
  [CHROMIUM, 'Chromium absent : installer le paquet chromium (ou indiquer VORA_CHROMIUM)'],
];

function checkRequirements() {
  const missing = REQUIREMENTS.filter(([path]) => !existsSync(path));
  if (missing.length === 0) return;
  const lines = missing.map(([path, hint]) => `  - ${path} : ${hint}`);
  throw new Error(`Fichiers manquants pour les tests de bout en bout :\n${lines.join('\n')}`);
}

/** Checks what the suite needs, then serves the built page once for the whole run. */
export default async function globalSetup() {
  checkRequirements();
  const server = await startStaticServer(DIST_DIR);
  // Workers start after this and inherit the variable.
  process.env[SITE_URL_VARIABLE] = server.url;
  return () => server.close();
}
