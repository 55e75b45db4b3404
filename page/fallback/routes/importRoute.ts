import { today } from '../clock';
import { member } from '../recordValues';
import { createClient } from './clientRoutes';
import { createDossier } from './dossierRoutes';
import { answered, refused, type RouteAnswer, type RouteCall } from './routeCall';
import { ClientMatcher, type ClientChoice } from './sheetImport/clientMatching';
import { agencyTabs, checkLine, dossierFormBody, type ImportedClient, type ImportLine, type LineError } from './sheetImport/importLine';
import { withoutBlanks } from './sheetImport/sheetValues';

export const NO_ROWS = 'Aucune ligne à importer.';
export const TOO_MANY_ROWS = 'Fichier trop long : 20 000 lignes au plus.';
const MOST_ROWS = 20000;

interface Plan {
  lines: { line: ImportLine; client: ClientChoice }[];
  errors: LineError[];
  clients: ClientMatcher;
  dossierCount: number;
}

function planImport(call: RouteCall, rows: unknown[]): Plan {
  const tabs = agencyTabs(call.document.settings.rental_custom_tabs);
  const plan: Plan = { lines: [], errors: [], clients: new ClientMatcher(call.document.rental_clients), dossierCount: 0 };
  const day = today();
  rows.forEach((row, index) => {
    const checked = checkLine(row, index + 1, tabs, day);
    plan.errors.push(...checked.errors);
    if (!checked.line) return;
    const client = plan.clients.choose(checked.line.client);
    if (checked.line.dossier) plan.dossierCount += 1;
    plan.lines.push({ line: checked.line, client });
  });
  return plan;
}

function clientBody(client: ImportedClient): Record<string, unknown> {
  return { address: client.address, cin: withoutBlanks(client.cin), nom: client.nom, phone: client.phone, prenoms: client.prenoms, rental_type: client.rental_type };
}

/** Through the routes that the client form and the dossier form call, on the same document. */
async function writePlan(call: RouteCall, plan: Plan): Promise<void> {
  const newIds: number[] = [];
  for (const client of plan.clients.newClients) {
    const created = await createClient({ ...call, body: clientBody(client) });
    newIds.push(Number((created.body as { id: number }).id));
  }
  for (const { line, client } of plan.lines) {
    if (!line.dossier) continue;
    const clientId = client.existingId ?? newIds[client.newClient];
    await createDossier({ ...call, body: dossierFormBody(line.dossier, clientId, client.name) });
  }
}

function answerOf(plan: Plan, counted: boolean): Record<string, unknown> {
  const count = (value: number) => (counted ? value : 0);
  return {
    clients_created: count(plan.clients.newClients.length),
    clients_matched: count(plan.clients.matchedCount),
    dossiers_created: count(plan.dossierCount),
    errors: plan.errors,
  };
}

/** Only an explicit false (or no member) writes; any other `dry_run` checks only. */
function asksDryRun(body: unknown): boolean {
  const value = member(body, 'dry_run');
  return value !== undefined && value !== null && value !== false;
}

/**
 * POST /api/import: the sheet's lines checked, then (unless a dry run or any
 * error) their clients and dossiers written together. The browser keeps no
 * copy of the store, so none is made first.
 */
export async function importSheet(call: RouteCall): Promise<RouteAnswer> {
  const rows = member(call.body, 'rows');
  if (!Array.isArray(rows)) return refused(400, NO_ROWS);
  if (rows.length > MOST_ROWS) return refused(400, TOO_MANY_ROWS);
  const plan = planImport(call, rows);
  if (asksDryRun(call.body)) return answered(answerOf(plan, true));
  if (plan.errors.length > 0) return answered(answerOf(plan, false));
  await writePlan(call, plan);
  return answered(answerOf(plan, true));
}
