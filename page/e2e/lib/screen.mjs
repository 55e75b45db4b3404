/** Readers of what the main screen shows. */

export async function openMode(page, title) {
  await page.getByRole('button', { name: new RegExp(title) }).click();
  await page.locator('[data-mode]').waitFor();
}

export async function goHome(page) {
  await page.getByRole('button', { name: 'Retour à l’accueil' }).click();
  await page.locator('.home-app').waitFor();
}

export async function tableRows(page) {
  return page.locator('[data-testid="dossier-table"] tbody tr[data-dossier-id]').evaluateAll((rows) =>
    rows.map((row) => {
      const cell = (key) => row.querySelector(`td[data-column="${key}"]`)?.innerText.replace(/\s+/g, ' ').trim() ?? null;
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

export async function rowNames(page) {
  return (await tableRows(page)).map((row) => row.name);
}

export async function totalsRow(page) {
  return page.locator('[data-testid="totals-row"]').evaluate((row) => {
    const cells = Array.from(row.querySelectorAll('td'));
    const text = (key) => row.querySelector(`td[data-column="${key}"]`)?.innerText.replace(/\s+/g, ' ').trim() ?? null;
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

export async function summaryCards(page) {
  return page.locator('[data-testid="summary-cards"] > div').evaluateAll((cards) =>
    cards.map((card) => card.innerText.replace(/\s+/g, ' ').trim()),
  );
}

export async function headerTitles(page) {
  return page.locator('[data-testid="dossier-table"] thead th').evaluateAll((cells) =>
    cells.map((cell) => cell.innerText.replace(/\s+/g, ' ').trim()),
  );
}
