import type { Page } from '@playwright/test';
import type { CoreProcess } from '../lib/coreProcess.mjs';
import { expect, test } from '../fixtures';
import { passActionGate } from '../lib/passwordGate';
import { goHome, openMode } from '../lib/screen.mjs';

const SALE = 'VENTE LOCATION';
const DAILY = 'LOCATION JOURNALIERE SIMPLE';

/** Movements 1 to 3000; every tenth is a daily rental's, the others alternate between moto and bicycle. */
const COUNT = 3000;
const isDaily = (id: number) => id % 10 === 0;
const SALE_IDS = Array.from({ length: COUNT }, (_, k) => COUNT - k).filter((id) => !isDaily(id));

/** Three movements a day from 1 January 2020, so that the newest date comes with the highest id. */
function dateOf(id: number): string {
  const day = new Date(Date.UTC(2020, 0, 1 + Math.floor(id / 3)));
  return day.toISOString().slice(0, 10);
}

const clientOf = (id: number) => `Client ${String(id).padStart(4, '0')}`;

/** One restore of a backup document holding the whole history. */
async function seedLargeHistory(core: CoreProcess) {
  const movements = Array.from({ length: COUNT }, (_, k) => {
    const id = k + 1;
    return {
      id,
      rental_id: 1 + (id % 40),
      client_name: clientOf(id),
      rental_type: isDaily(id) ? 'daily_simple' : id % 2 ? 'moto' : 'bicyclette',
      movement_date: dateOf(id),
      type: 'versement',
      amount: 1000 + id,
      days_count: 1,
      remaining_days: id % 50,
      remaining_amount: 500 * (id % 50),
      note: `ligne ${id}`,
      created_at: '2024-05-01 08:00:00',
    };
  });
  const answer = await core.call('POST', '/api/restore/rentals', { module: 'rentals', version: 1, rental_clients: [], rentals: [], rental_movements: movements });
  expect(answer.status).toBe(200);
}

async function storedIds(core: CoreProcess): Promise<number[]> {
  return ((await core.call('GET', '/api/rental-movements')).body as { id: number }[]).map((movement) => movement.id);
}

const panelOf = (page: Page) => page.getByTestId('history-panel');
const scrollerOf = (page: Page) => page.getByTestId('history-scroll');
const tableOf = (page: Page) => page.getByTestId('history-table');
const rowsOf = (page: Page) => panelOf(page).locator('tbody tr[data-movement-id]');
const rowOf = (page: Page, id: number) => panelOf(page).locator(`tbody tr[data-movement-id="${id}"]`);
const rowBox = (page: Page, id: number) => rowOf(page, id).locator('input[type="checkbox"]');
const textFilter = (page: Page) => panelOf(page).getByPlaceholder('Nom, somme, dossier...');
const headerBox = (page: Page) => panelOf(page).getByRole('checkbox', { name: 'Tout cocher' });
const deleteButton = (page: Page) => panelOf(page).getByRole('button', { name: /^Supprimer les historiques cochés/ });

async function showHistory(page: Page) {
  await page.getByRole('button', { name: 'Historique', exact: true }).click();
  await panelOf(page).waitFor();
}

/** Where a row stands in the history's scrolling area, and whether that area is scrolled to its end. */
function placeInScroller(page: Page, id: number) {
  return scrollerOf(page).evaluate((scroller, rowId) => {
    const row = scroller.querySelector(`tr[data-movement-id="${rowId}"]`);
    if (!row) return 'not drawn';
    const area = scroller.getBoundingClientRect();
    const box = row.getBoundingClientRect();
    const atEnd = scroller.scrollTop + scroller.clientHeight >= scroller.scrollHeight - 1;
    const inside = box.top >= area.top - 1 && box.bottom <= area.bottom + 1;
    return `${inside ? 'in view' : 'out of view'}${atEnd ? ', at the end' : ''}`;
  }, id);
}

/** Scrolls the history to its end with the keyboard, as often as the measured rows move the end. */
async function scrollToEnd(page: Page, lastId: number) {
  await scrollerOf(page).focus();
  await expect
    .poll(async () => {
      await page.keyboard.press('End');
      return placeInScroller(page, lastId);
    })
    .toBe('in view, at the end');
}

test('a long history draws only the rows in view, scrolls to its last row, and deletes ticks hidden by a filter or left in another mode', async ({
  page,
  core,
}) => {
  await seedLargeHistory(core);
  await page.reload();
  await page.locator('.home-app').waitFor();
  await openMode(page, SALE);
  await showHistory(page);

  // Every sale movement counts for assistive technologies; only a window of them is drawn.
  await expect(tableOf(page)).toHaveAttribute('aria-rowcount', String(SALE_IDS.length + 1));
  await expect(rowOf(page, SALE_IDS[0])).toHaveAttribute('aria-rowindex', '2');
  await expect(rowOf(page, SALE_IDS[0]).locator('td')).toHaveText(
    ['', dateOf(2999), 'CLIENT 2999', 'Versement', '3.999 Ar', '1', '49 j', '24.500 Ar', 'ligne 2999'],
    { useInnerText: true },
  );
  expect(await rowsOf(page).count()).toBeLessThan(200);
  await expect(scrollerOf(page)).toHaveAttribute('tabindex', '0');

  // The header box ticks every visible row, drawn or not.
  await headerBox(page).check();
  await expect(deleteButton(page)).toHaveText(`Supprimer les historiques cochés (${SALE_IDS.length})`);
  await headerBox(page).uncheck();
  await expect(deleteButton(page)).toHaveText('Supprimer les historiques cochés (0)');

  await rowBox(page, 2999).check();
  await scrollToEnd(page, 1);
  await expect(rowOf(page, 1)).toHaveAttribute('aria-rowindex', String(SALE_IDS.length + 1));
  await expect(rowOf(page, 1).locator('td')).toHaveText(['', dateOf(1), 'CLIENT 0001', 'Versement', '1.001 Ar', '1', '1 j', '500 Ar', 'ligne 1'], {
    useInnerText: true,
  });
  await rowBox(page, 1).check();

  // A filter hides both ticked rows; a third is ticked under it.
  await textFilter(page).fill('client 1234');
  await expect(rowsOf(page)).toHaveCount(1);
  await rowBox(page, 1234).check();
  await expect(headerBox(page)).toBeChecked();
  await expect(deleteButton(page)).toHaveText('Supprimer les historiques cochés (3)');

  // The ticks and the filter go along into the daily mode, where a fourth row is ticked.
  await goHome(page);
  await openMode(page, DAILY);
  await showHistory(page);
  await expect(textFilter(page)).toHaveValue('client 1234');
  await expect(deleteButton(page)).toHaveText('Supprimer les historiques cochés (3)');
  await textFilter(page).fill('');
  await expect(tableOf(page)).toHaveAttribute('aria-rowcount', String(COUNT / 10 + 1));
  await scrollToEnd(page, 10);
  await rowBox(page, 10).check();

  await deleteButton(page).click();
  await passActionGate(page);
  const dialog = page.getByTestId('message-dialog');
  await expect(dialog.locator('p')).toHaveText('Supprimer 4 historique(s) sélectionné(s) ?');
  await dialog.getByRole('button', { name: 'OK', exact: true }).click();
  await expect(tableOf(page)).toHaveAttribute('aria-rowcount', String(COUNT / 10));
  await expect(deleteButton(page)).toHaveText('Supprimer les historiques cochés (0)');
  const left = await storedIds(core);
  expect(left).toHaveLength(COUNT - 4);
  expect(left.filter((id) => [1, 10, 1234, 2999].includes(id))).toEqual([]);

  // Back in the sale mode the list has lost its three rows; its end is now movement 2.
  await goHome(page);
  await openMode(page, SALE);
  await showHistory(page);
  await expect(tableOf(page)).toHaveAttribute('aria-rowcount', String(SALE_IDS.length - 2));
  await expect(rowsOf(page).first()).toHaveAttribute('data-movement-id', '2998');
  await scrollToEnd(page, 2);
  await expect(rowOf(page, 1)).toHaveCount(0);
});
