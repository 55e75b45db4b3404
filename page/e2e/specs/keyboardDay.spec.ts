import type { Page } from '@playwright/test';
import { expect, test } from '../fixtures';
import type { CoreProcess } from '../lib/coreProcess.mjs';
import { initialPin } from '../lib/initialPin';
import { tabTo } from '../lib/keyboard';

/**
 * Every pointer and mouse event the page receives, gathered by capture listeners on the window
 * from the page's first script on. A click made by the keyboard (Enter on a button) carries no
 * pointer: it has detail 0 and is not counted.
 */
function recordPointerEvents() {
  const seen: string[] = [];
  (window as unknown as { pointerEventsSeen: string[] }).pointerEventsSeen = seen;
  const kinds = ['pointerdown', 'pointerup', 'pointermove', 'pointerover', 'pointercancel', 'mousedown', 'mouseup', 'mousemove', 'mouseover', 'click', 'dblclick', 'auxclick', 'contextmenu', 'wheel', 'touchstart', 'touchend'];
  for (const kind of kinds) {
    window.addEventListener(
      kind,
      (event) => {
        if (kind === 'click' && (event as MouseEvent).detail === 0) return;
        seen.push(kind);
      },
      { capture: true },
    );
  }
}

async function withPointerRecorder(page: Page) {
  await page.addInitScript(recordPointerEvents);
  await page.reload();
  await page.locator('.home-app').waitFor();
}

const pointerEventsSeen = (page: Page) => page.evaluate(() => (window as unknown as { pointerEventsSeen: string[] }).pointerEventsSeen);

async function payments(core: CoreProcess) {
  const movements = (await core.call('GET', '/api/rental-movements')).body as { type: string; amount: number }[];
  return movements.filter((movement) => movement.type === 'versement').map((movement) => movement.amount);
}

const message = (page: Page) => page.getByTestId('message-dialog');

async function answerByEnter(page: Page, text: string | RegExp) {
  await expect(message(page).locator('p')).toHaveText(text);
  await page.keyboard.press('Enter');
  // The next message may follow at once, in the same dialog.
  await expect(message(page).getByText(text)).toHaveCount(0);
}

test('a day at the agency with the keyboard alone', async ({ page, core }) => {
  await withPointerRecorder(page);

  // The sale mode, from the home screen.
  await tabTo(page, page.getByRole('button', { name: /VENTE LOCATION/ }));
  await page.keyboard.press('Enter');
  await expect(page.locator('[data-mode="sale"]')).toBeVisible();

  // A client.
  await tabTo(page, page.getByRole('button', { name: 'Ajouter client' }));
  await page.keyboard.press('Enter');
  const clientForm = page.getByTestId('dialog-clientForm');
  await expect(clientForm.locator('label', { hasText: 'Nom' }).locator('input').first()).toBeFocused();
  await page.keyboard.type('RANDRIA');
  await page.keyboard.press('Tab');
  await page.keyboard.type('Hery');
  await page.keyboard.press('Enter');
  await expect(clientForm).toHaveCount(0);
  await expect(page.getByTestId('client-card')).toContainText(['RANDRIA Hery']);

  // A sale dossier for that client, from the new dossier key.
  await page.keyboard.press('n');
  const dossierForm = page.getByTestId('dialog-dossierForm');
  await expect(dossierForm.locator('select#dossier-client')).toBeFocused();
  await page.keyboard.type('RANDRIA');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Tab');
  await page.keyboard.type('Honda');
  await page.keyboard.press('Enter');
  await expect(dossierForm).toHaveCount(0);
  const row = page.locator('tr[data-dossier-id]', { hasText: 'RANDRIA' });
  await expect(row).toContainText('Honda', { ignoreCase: true });

  // Its payment: the search, ↓ to the row, V, the amount, Enter, Enter on the message.
  await page.keyboard.press('/');
  await page.keyboard.type('randria');
  await page.keyboard.press('ArrowDown');
  await expect(row).toBeFocused();
  await page.keyboard.press('v');
  const payment = page.getByTestId('dialog-payment');
  await expect(payment.getByText('RANDRIA Hery', { exact: true })).toBeVisible();
  await page.keyboard.type('8000');
  await page.keyboard.press('Enter');
  await answerByEnter(page, /^Paiement enregistré\./);
  expect(await payments(core)).toEqual([8000]);
  await expect(row).toBeFocused();

  // The payment undone through the gate: Tab to the row's "Annuler", the action password, the confirmation.
  await tabTo(page, row.getByRole('button', { name: 'Annuler' }), 6);
  await page.keyboard.press('Enter');
  const gate = page.getByTestId('dialog-passwordGate');
  await expect(gate.getByRole('heading', { name: 'Protection annulation' })).toBeVisible();
  await page.keyboard.type(initialPin());
  await page.keyboard.press('Enter');
  await answerByEnter(page, 'Annuler la dernière modification ou le dernier versement de ce dossier ?');
  // The core's own wording of what it undid.
  await answerByEnter(page, /annulé/);
  expect(await payments(core)).toEqual([]);

  // The history: shown by its key with focus in it, a row ticked, hidden again.
  await expect(row.getByRole('button', { name: 'Annuler' })).toBeFocused();
  await page.keyboard.press('h');
  const history = page.getByTestId('history-panel');
  await expect(history).toBeFocused();
  const firstTick = history.locator('tbody tr[data-movement-id] input[type="checkbox"]').first();
  await tabTo(page, firstTick, 20);
  await page.keyboard.press('Space');
  await expect(firstTick).toBeChecked();
  await expect(page.getByTestId('history-delete')).toBeEnabled();
  await page.keyboard.press('h');
  await expect(history).toHaveCount(0);
  await expect(page.getByTestId('history-toggle')).toBeFocused();

  // The cash journal, from the button beside it.
  await page.keyboard.press('Tab');
  await expect(page.getByRole('button', { name: 'Journal de caisse' })).toBeFocused();
  await page.keyboard.press('Enter');
  const journal = page.getByTestId('cash-journal');
  await expect(journal.getByTestId('journal-content')).toHaveAttribute('data-from', '2024-05-15');
  await page.keyboard.press('Escape');
  await expect(journal).toHaveCount(0);

  // The shortcut list, by "?" and by F1, even from a field.
  await page.keyboard.press('?');
  const shortcuts = page.getByTestId('dialog-shortcuts');
  await expect(shortcuts.getByRole('heading', { name: 'Raccourcis clavier' })).toBeVisible();
  await expect(shortcuts.getByRole('row')).toContainText([/\//, /N/, /V ou Entrée/, /H/, /\? ou F1/]);
  await page.keyboard.press('Escape');
  await expect(shortcuts).toHaveCount(0);
  await page.keyboard.press('/');
  await page.keyboard.press('F1');
  await expect(shortcuts).toBeVisible();
  await page.keyboard.press('Escape');
  await expect(page.getByTestId('dossier-search')).toBeFocused();
  // In a field the letters are typed, not taken as shortcuts.
  await page.keyboard.type('nhv');
  await expect(page.getByTestId('dossier-search')).toHaveValue('randrianhv');
  await expect(page.getByRole('dialog')).toHaveCount(0);

  expect(await pointerEventsSeen(page)).toEqual([]);
});

test('the pointer recorder catches a click', async ({ page }) => {
  await withPointerRecorder(page);
  await page.getByRole('button', { name: 'Paramètres' }).click();
  await expect(page.getByTestId('dialog-settings')).toBeVisible();
  expect(await pointerEventsSeen(page)).toEqual(expect.arrayContaining(['pointerdown', 'mousedown', 'mouseup', 'click']));
});
