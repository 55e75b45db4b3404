import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { buildNativeRequest } from '../../../bridge/nativeRequest';
import { paidToday } from '../../../calc/dues';
import type { Dossier, Movement } from '../../../calc/records';
import { idsOfMode, type CustomTab } from '../../../modes/tabs';
import { recordsPath, RECORDS_PER_REQUEST, visibleIdsPath } from '../movementReads';
import { SORT_OPTIONS } from '../sortMovements';
import { visibleMovements, type HistoryFilter } from '../visibleMovements';
import { RequestTool } from './requestTool';
import { CUSTOM_TABS, NOW, seedStore, TODAY, YESTERDAY } from './seedStore';

/**
 * The core's movement views against the page's own computations on the full lists:
 * the history's visible ids, today's payments of each dossier, records by id.
 */

/** The path the data bridge sends for a page path. */
const corePath = (pagePath: string) => buildNativeRequest(new URL(pagePath, 'https://app.local/'), undefined).path;

const MODES: Record<string, readonly string[]> = {
  sale: idsOfMode('sale', CUSTOM_TABS as CustomTab[]),
  daily: idsOfMode('daily', []),
  onetime: idsOfMode('onetime', []),
  none: [],
};
const TEXTS = ['', 'rakoto', 'ÉTÉ', '8000', '8.000', ' ', 'dossier supprimé', 'e+21', 'e-7', '0.5', 'ΟΔΟΣ', 'i̇stanbul', 'tuk_', 'null', '  '];
const DATES = ['', TODAY, YESTERDAY, '2024-05-02', '2024-05'];
const SORTS = SORT_OPTIONS.map((option) => option.key);

let folder: string;
let tool: RequestTool;
let movements: Movement[];
let dossiers: Dossier[];

beforeAll(async () => {
  folder = await mkdtemp(join(tmpdir(), 'vora-views-'));
  tool = new RequestTool(join(folder, 'credits.db'), NOW);
  await seedStore(tool);
  movements = await tool.ok<Movement[]>('GET', '/api/rental-movements');
  dossiers = await tool.ok<Dossier[]>('GET', '/api/rentals');
}, 60_000);

afterAll(async () => {
  await tool?.stop();
  if (folder) await rm(folder, { recursive: true, force: true });
});

describe('the core’s view of the visible movements', () => {
  it('gives the ids the page computes, for every mode, text, date and sort', async () => {
    const core: string[] = [];
    const page: string[] = [];
    for (const [mode, modeIds] of Object.entries(MODES)) {
      for (const textFilter of TEXTS) {
        for (const dateFilter of DATES) {
          for (const sortKey of SORTS) {
            const filter: HistoryFilter = { modeIds, textFilter, dateFilter, sortKey };
            const { ids } = await tool.ok<{ ids: number[] }>('GET', corePath(visibleIdsPath(filter)));
            const label = `${mode} « ${textFilter} » ${dateFilter || '-'} ${sortKey} :`;
            core.push(`${label} ${ids.join(' ')}`);
            page.push(`${label} ${visibleMovements(movements, filter).map((movement) => movement.id).join(' ')}`);
          }
        }
      }
    }
    expect(core).toEqual(page);
  }, 120_000);

  it('is compared on a store where the filters and sorts do tell movements apart', () => {
    const sale = (fields: Partial<HistoryFilter>) =>
      visibleMovements(movements, { modeIds: MODES.sale, textFilter: '', dateFilter: '', sortKey: 'date_desc', ...fields }).map((m) => m.id);
    expect(movements.length).toBeGreaterThan(RECORDS_PER_REQUEST);
    const orders = SORTS.map((sortKey) => sale({ sortKey }).join(' '));
    expect(new Set(orders).size).toBe(SORTS.length);
    for (const textFilter of TEXTS.filter((text) => text !== 'null')) expect(sale({ textFilter }).length, `« ${textFilter} »`).toBeGreaterThan(0);
    expect(sale({ textFilter: 'ÉTÉ' }).length).toBeLessThan(sale({}).length);
  });

  it.each([
    ['no types', '/api/rental-movements?view=ids'],
    ['empty types', '/api/rental-movements?view=ids&types=&sort=client_asc'],
  ])('answers no ids for %s', async (_case, path) => {
    expect(await tool.ok('GET', path)).toEqual({ ids: [] });
  });
});

describe('today’s payments of each dossier', () => {
  it('match the sums the page made from the full movement list, the rest of the list unchanged', async () => {
    const withPayments = await tool.ok<Dossier[]>('GET', corePath('/native/rentals?paid_today=1'));
    expect(withPayments.map((dossier) => [dossier.id, dossier.paid_today])).toEqual(
      dossiers.map((dossier) => [dossier.id, paidToday(dossier.id, movements, TODAY)]),
    );
    expect(withPayments.map(({ paid_today: _paid, ...dossier }) => dossier)).toEqual(dossiers);
    // Whole, fractional and absent sums are all there.
    const sums = withPayments.map((dossier) => dossier.paid_today ?? NaN);
    expect(sums.some((sum) => sum === 0)).toBe(true);
    expect(sums.some((sum) => sum > 0 && Number.isInteger(sum))).toBe(true);
    expect(sums.some((sum) => !Number.isInteger(sum))).toBe(true);
  });
});

describe('movement records by id', () => {
  it('come in the order asked, as in the full list, unknown ids left out', async () => {
    const byId = new Map(movements.map((movement) => [movement.id, movement]));
    const asked = [...byId.keys()].sort((a, b) => (a * 7919) % 1009 - (b * 7919) % 1009 || a - b);
    asked.splice(3, 0, 987654);
    const answered: Movement[] = [];
    for (let start = 0; start < asked.length; start += RECORDS_PER_REQUEST) {
      answered.push(...(await tool.ok<Movement[]>('GET', corePath(recordsPath(asked.slice(start, start + RECORDS_PER_REQUEST))))));
    }
    expect(answered).toEqual(asked.filter((id) => byId.has(id)).map((id) => byId.get(id)));
  });

  it('of one dossier are its movements in the list’s order', async () => {
    const rentalId = dossiers[0].id;
    expect(await tool.ok('GET', `/api/rental-movements?rental_id=${rentalId}`)).toEqual(movements.filter((m) => m.rental_id === rentalId));
  });

  it.each([
    ['more than a thousand ids', `/api/rental-movements?ids=${Array.from({ length: 1001 }, (_, k) => k + 1).join(',')}`, 'Paramètre ids invalide.'],
    ['an id that is not a whole number', '/api/rental-movements?ids=1,x', 'Paramètre ids invalide.'],
    ['a dossier id that is not a number', '/api/rental-movements?rental_id=abc', 'Paramètre rental_id invalide.'],
  ])('are refused for %s', async (_case, path, error) => {
    expect(await tool.call('GET', path)).toEqual({ status: 400, body: { error } });
  });
});
