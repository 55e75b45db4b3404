/** Readers of what the main screen shows. */

/** @typedef {import('@playwright/test').Page} Page */

/**
 * Opens a mode from the home screen by its card title.
 * @param {Page} page
 * @param {string} title
 */
export async function openMode(page, title) {
  await page.getByRole('button', { name: new RegExp(title) }).click();
  await page.locator('[data-mode]').waitFor();
}

/** @param {Page} page */
export async function goHome(page) {
  await page.getByRole('button', { name: 'Retour à l’accueil' }).click();
  await page.locator('.home-app').waitFor();
}

/**
 * The dossier table's rows as drawn (null for a column the mode does not show).
 * @param {Page} page
 */
export async function tableRows(page) {
  return page.locator('[data-testid="dossier-table"] tbody tr[data-dossier-id]').evaluateAll((rows) =>
    rows.map((row) => {
      const cell = (/** @type {string} */ key) => row.querySelector(`td[data-column="${key}"]`)?.innerText.replace(/\s+/g, ' ').trim() ?? null;
      return {
        name: cell('client'),
        status: row.className,
        dueDays: cell('dueDays'),
        dueAmount: cell('dueAmount'),
        paidToday: cell('paidToday'),
        remaining: cell('remaining'),
        days: cell('days'),
        breakdown: cell('breakdown'),
      };
    }),
  );
}

/**
 * The client & vehicle cell of each row.
 * @param {Page} page
 */
export async function rowNames(page) {
  return (await tableRows(page)).map((row) => row.name);
}

/**
 * The totals row: its cells' total span and texts.
 * @param {Page} page
 */
export async function totalsRow(page) {
  return page.locator('[data-testid="totals-row"]').evaluate((row) => {
    const cells = Array.from(row.querySelectorAll('td'));
    const text = (/** @type {string} */ key) => row.querySelector(`td[data-column="${key}"]`)?.innerText.replace(/\s+/g, ' ').trim() ?? null;
    return {
      span: cells.reduce((sum, cell) => sum + cell.colSpan, 0),
      caption: text('caption'),
      dueDays: text('dueDays'),
      dueAmount: text('dueAmount'),
      paidToday: text('paidToday'),
      remaining: text('remaining'),
    };
  });
}

/** @param {Page} page */
export async function summaryCards(page) {
  return page.locator('[data-testid="summary-cards"] > div').evaluateAll((cards) =>
    cards.map((card) => card.innerText.replace(/\s+/g, ' ').trim()),
  );
}

/** @param {Page} page */
export async function headerTitles(page) {
  return page.locator('[data-testid="dossier-table"] thead th').evaluateAll((cells) =>
    cells.map((cell) => cell.innerText.replace(/\s+/g, ' ').trim()),
  );
}
