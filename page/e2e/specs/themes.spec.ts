import { expect, test } from '../fixtures';
import type { CoreProcess } from '../lib/coreProcess.mjs';
import { createDailyDossier, createDossier, createOneTimeDossier } from '../lib/fixtures.mjs';
import { goHome, openMode } from '../lib/screen.mjs';

const HOME_GRADIENT = 'linear-gradient(135deg, rgb(238, 242, 247), rgb(248, 250, 252) 55%, rgb(254, 226, 226))';
const LATE_ROW = 'rgb(252, 165, 165)';
const YELLOW_CELL = 'rgb(254, 240, 138)';

/** What each mode's theme draws, as the browser computes it. */
const THEMES = [
  {
    title: 'VENTE LOCATION',
    theme: 'sage-app',
    gradient: 'linear-gradient(135deg, rgb(168, 191, 163), rgb(190, 210, 184) 45%, rgb(232, 241, 228))',
    text: 'rgb(19, 32, 22)',
    topBar: 'rgba(232, 241, 228, 0.96)',
    panel: 'rgba(255, 255, 255, 0.78)',
    primary: 'rgb(17, 24, 39)',
    dialogInput: 'rgb(247, 251, 244)',
    btnDark: { color: 'rgb(19, 32, 22)', background: 'rgb(232, 241, 228)' },
    btnLight: { color: 'rgb(255, 255, 255)', background: 'rgb(49, 72, 50)' },
  },
  {
    title: 'LOCATION JOURNALIERE SIMPLE',
    theme: 'violet-app',
    gradient: 'linear-gradient(135deg, rgb(109, 40, 217), rgb(139, 92, 246) 42%, rgb(209, 213, 219))',
    text: 'rgb(17, 24, 39)',
    topBar: 'rgba(243, 232, 255, 0.95)',
    panel: 'rgba(250, 245, 255, 0.86)',
    primary: 'rgb(91, 33, 182)',
    dialogInput: 'rgba(255, 255, 255, 0.86)',
    btnDark: { color: 'rgb(144, 161, 185)', background: 'rgba(255, 255, 255, 0.8)' },
    btnLight: { color: 'rgb(255, 255, 255)', background: 'rgb(17, 24, 39)' },
  },
  {
    title: 'LOCATION SIMPLE A PAYER UNE SEULE FOIS',
    theme: 'blue-yellow-app',
    gradient: 'linear-gradient(135deg, rgb(29, 78, 216), rgb(96, 165, 250) 38%, rgb(253, 224, 71))',
    text: 'rgb(17, 24, 39)',
    topBar: 'rgba(239, 246, 255, 0.94)',
    panel: 'rgba(255, 251, 235, 0.88)',
    primary: 'rgb(29, 78, 216)',
    dialogInput: 'rgba(255, 255, 255, 0.86)',
    btnDark: { color: 'rgb(144, 161, 185)', background: 'rgba(255, 255, 255, 0.8)' },
    btnLight: { color: 'rgb(255, 255, 255)', background: 'rgb(17, 24, 39)' },
  },
];

/** One late dossier per mode: nothing paid since the 1st of May (the sale one at the first rate shown, 7.000 Ar). */
async function seedLateDossiers(core: CoreProcess) {
  await createDossier(core, { name: 'VENTE RETARD', daily_rate: 7000, start_date: '2024-05-01' });
  await createDailyDossier(core, { name: 'JOUR RETARD', start_date: '2024-05-01' });
  await createOneTimeDossier(core, { name: 'UNIQUE RETARD', start_date: '2024-05-01', end_date: '2024-05-10', contract_days: 10 });
}

for (const expected of THEMES) {
  test(`${expected.theme}: screen, dialog and late row colours, then home again`, async ({ page, core }) => {
    await seedLateDossiers(core);
    await page.reload();
    await openMode(page, expected.title);

    const root = page.locator('[data-mode]');
    await expect(root).toContainClass(expected.theme);
    await expect(root).toHaveCSS('background-image', expected.gradient);
    await expect(root).toHaveCSS('color', expected.text);
    await expect(page.locator('.top-bar')).toHaveCSS('background-color', expected.topBar);
    await expect(page.getByTestId('client-cards')).toHaveCSS('background-color', expected.panel);
    await expect(page.getByRole('button', { name: '+ Nouveau Dossier' })).toHaveCSS('background-color', expected.primary);

    // The late row, with no pointer over it: light red, its first cell yellow.
    await page.mouse.move(0, 0);
    const row = page.locator('[data-testid="dossier-table"] tr[data-dossier-id]');
    await expect(row).toHaveClass('status-red');
    const cellColours = await row.locator('td').evaluateAll((cells) => cells.map((cell) => getComputedStyle(cell).backgroundColor));
    expect(cellColours[0]).toBe(YELLOW_CELL);
    expect(new Set(cellColours.slice(1))).toEqual(new Set([LATE_ROW]));

    await row.getByRole('button', { name: 'Versement' }).click();
    const dialog = page.getByTestId('dialog-payment');
    await expect(dialog.locator('input').first()).toHaveCSS('background-color', expected.dialogInput);
    const cancel = dialog.getByRole('button', { name: 'Annuler' });
    const confirm = dialog.getByRole('button', { name: 'Valider versement' });
    await expect(cancel).toHaveCSS('background-color', expected.btnDark.background);
    await expect(cancel).toHaveCSS('color', expected.btnDark.color);
    await expect(confirm).toHaveCSS('background-color', expected.btnLight.background);
    await expect(confirm).toHaveCSS('color', expected.btnLight.color);
    await cancel.click();
    await expect(dialog).toHaveCount(0);

    await goHome(page);
    await expect(page.locator('.home-app')).toHaveCSS('background-image', HOME_GRADIENT);
  });
}
