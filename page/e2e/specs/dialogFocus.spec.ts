import type { Locator, Page } from '@playwright/test';
import { expect, test } from '../fixtures';
import { createClient, createDossier } from '../lib/fixtures.mjs';
import { focusStop, tabRound } from '../lib/keyboard';
import { openMode } from '../lib/screen.mjs';

const label = (scope: Locator, caption: string) => scope.locator('label', { hasText: caption }).locator('input, select').first();
const rowOf = (page: Page, name: string) => page.locator('tr[data-dossier-id]', { hasText: name });

interface DialogCase {
  dialog: string;
  testId: string;
  opener: (page: Page) => Locator;
  /** What has focus once the dialog is open. */
  first: (dialog: Locator) => Locator;
}

/** Every dialog of a mode's screen, each opened with Enter on what opens it. */
const DIALOGS: DialogCase[] = [
  {
    dialog: 'Paramètres location',
    testId: 'dialog-settings',
    opener: (page) => page.locator('header').getByRole('button', { name: 'Paramètres' }),
    first: (dialog) => dialog.locator('input').first(),
  },
  {
    dialog: 'Raccourcis clavier',
    testId: 'dialog-shortcuts',
    opener: (page) => page.getByRole('button', { name: 'Raccourcis clavier' }),
    first: (dialog) => dialog.getByRole('button', { name: 'Fermer' }),
  },
  {
    dialog: 'Versement client',
    testId: 'dialog-payment',
    opener: (page) => rowOf(page, 'RABE').getByRole('button', { name: 'Versement' }),
    first: (dialog) => label(dialog, 'Montant versé'),
  },
  {
    dialog: 'Protection annulation',
    testId: 'dialog-passwordGate',
    opener: (page) => rowOf(page, 'RABE').getByRole('button', { name: 'Annuler' }),
    first: (dialog) => label(dialog, 'Mot de passe Action'),
  },
  {
    dialog: 'Protection modification',
    testId: 'dialog-passwordGate',
    opener: (page) => rowOf(page, 'RABE').getByRole('button', { name: 'Modifier' }),
    first: (dialog) => label(dialog, 'Mot de passe Action'),
  },
  {
    dialog: 'Nouveau dossier',
    testId: 'dialog-dossierForm',
    opener: (page) => page.getByRole('button', { name: '+ Nouveau Dossier' }),
    first: (dialog) => dialog.locator('select#dossier-client'),
  },
  {
    dialog: 'RENSEIGNEMENT CLIENT LOCATION',
    testId: 'dialog-clientForm',
    opener: (page) => page.getByRole('button', { name: 'Ajouter client' }),
    first: (dialog) => label(dialog, 'Nom'),
  },
  {
    dialog: 'fiche du client',
    testId: 'dialog-clientViewer',
    opener: (page) => page.getByTestId('client-card').getByRole('button', { name: 'Voir' }),
    first: (dialog) => dialog.getByRole('button', { name: 'Modifier' }),
  },
  {
    dialog: 'Journal de caisse',
    testId: 'cash-journal',
    opener: (page) => page.getByRole('button', { name: 'Journal de caisse' }),
    first: (dialog) => dialog.getByLabel('Du', { exact: true }),
  },
];

async function seededSaleMode(page: Page, core: Parameters<typeof createDossier>[0]) {
  await createClient(core, { nom: 'RAKOTO', prenoms: 'Jean', rental_type: 'moto' });
  await createDossier(core, { name: 'Rabe', brand: 'Honda', start_date: '2024-05-06', end_date: '2024-06-20', contract_days: 40 });
  await createDossier(core, { name: 'Soa', brand: 'Suzuki', start_date: '2024-05-06', end_date: '2024-06-20', contract_days: 40 });
  await createDossier(core, { name: 'Tiana', brand: 'Yamaha', start_date: '2024-05-06', end_date: '2024-06-20', contract_days: 40 });
  const gone = await createDossier(core, { name: 'Perdu', brand: 'Piaggio', daily_rate: 10000, start_date: '2024-05-06', end_date: '2024-06-20', contract_days: 40 });
  await page.reload();
  await page.locator('.home-app').waitFor();
  await openMode(page, 'VENTE LOCATION');
  await page.getByRole('button', { name: '8.000 Ar / j' }).click();
  await expect(rowOf(page, 'RABE')).toBeVisible();
  return gone;
}

async function openByEnter(opener: Locator) {
  await opener.focus();
  await opener.page().keyboard.press('Enter');
}

/** Tab round and Shift+Tab round: the same stops in reverse order, all inside the dialog, each with its ring. */
async function expectTrappedRounds(page: Page, scope: string) {
  const forward = await tabRound(page, scope, false);
  const backward = await tabRound(page, scope, true);
  expect(forward.length).toBeGreaterThan(0);
  expect([forward[0], ...backward.slice(1).reverse()]).toEqual(forward);
}

test.describe('every dialog by keyboard', () => {
  for (const entry of DIALOGS) {
    test(`${entry.dialog}: first field focused, Tab kept inside, Escape closes asking nothing, focus back to its opener`, async ({ page, core }) => {
      await seededSaleMode(page, core);
      const opener = entry.opener(page);
      await openByEnter(opener);
      const dialog = page.getByTestId(entry.testId);
      await expect(dialog.getByRole('dialog')).toBeVisible();
      await expect(entry.first(dialog)).toBeFocused();

      await expectTrappedRounds(page, `[data-testid="${entry.testId}"] [role="dialog"]`);

      await page.keyboard.press('Escape');
      await expect(dialog).toHaveCount(0);
      await expect(page.getByTestId('message-dialog')).toHaveCount(0);
      await expect(opener).toBeFocused();
    });
  }
});

test('dialogs are named by their heading and marked modal', async ({ page, core }) => {
  await seededSaleMode(page, core);
  await openByEnter(rowOf(page, 'RABE').getByRole('button', { name: 'Versement' }));
  const payment = page.getByRole('dialog', { name: 'Versement client' });
  await expect(payment).toHaveAttribute('aria-modal', 'true');
  await expect(payment).toHaveAttribute('aria-labelledby', /.+/);
});

test('a message over the payment holds the keyboard alone, then gives it back to the payment', async ({ page, core }) => {
  const gone = await seededSaleMode(page, core);
  await page.getByRole('button', { name: '10.000 Ar / j' }).click();
  const opener = rowOf(page, 'PERDU').getByRole('button', { name: 'Versement' });
  await openByEnter(opener);
  const payment = page.getByTestId('dialog-payment');
  const amount = label(payment, 'Montant versé');
  await expect(amount).toBeFocused();
  // The dossier deleted behind the screen's back: the core refuses its payment.
  expect((await core.call('DELETE', `/api/rentals/${gone}`)).status).toBe(200);
  await page.keyboard.type('8000');
  await page.keyboard.press('Enter');

  const message = page.getByTestId('message-dialog');
  await expect(message.locator('p')).toHaveText('Erreur lors du versement.');
  await expect(message.locator('p')).toHaveAttribute('aria-live', 'assertive');
  await expect(message.getByRole('button', { name: 'OK' })).toBeFocused();
  for (const key of ['Tab', 'Shift+Tab', 'Tab']) {
    await page.keyboard.press(key);
    expect(await focusStop(page, '[data-testid="message-dialog"]')).toMatchObject({ inside: true, ring: true });
  }

  await page.keyboard.press('Escape');
  await expect(message).toHaveCount(0);
  await expect(payment).toBeVisible();
  await expect(amount).toBeFocused();
  await expect(amount).toHaveValue('8000');
  await expectTrappedRounds(page, '[data-testid="dialog-payment"] [role="dialog"]');

  // F1 from the field opens the shortcut list over the payment; Escape closes the list alone.
  await page.keyboard.press('F1');
  const shortcuts = page.getByTestId('dialog-shortcuts');
  await expect(shortcuts.getByRole('button', { name: 'Fermer' })).toBeFocused();
  await page.keyboard.press('Escape');
  await expect(shortcuts).toHaveCount(0);
  await expect(amount).toBeFocused();

  await page.keyboard.press('Escape');
  await expect(payment).toHaveCount(0);
  await expect(opener).toBeFocused();
  const stored = (await core.call('GET', '/api/rental-movements')).body as { type: string }[];
  expect(stored.filter((movement) => movement.type === 'versement')).toEqual([]);
});

test('the dossier table: ↓ from the search, arrows, Home and End between rows, Tab to the row’s actions, Enter to its payment', async ({ page, core }) => {
  await seededSaleMode(page, core);
  const rows = page.locator('tr[data-dossier-id]');
  await expect(rows).toHaveCount(3);
  await page.keyboard.press('/');
  await expect(page.getByTestId('dossier-search')).toBeFocused();
  await expect(page.getByTestId('dossier-search')).toHaveValue('');

  const moves: [string, number][] = [
    ['ArrowDown', 0],
    ['ArrowDown', 1],
    ['ArrowDown', 2],
    ['ArrowDown', 2],
    ['Home', 0],
    ['ArrowUp', 0],
    ['End', 2],
    ['ArrowUp', 1],
  ];
  for (const [key, index] of moves) {
    await page.keyboard.press(key);
    await expect(rows.nth(index)).toBeFocused();
    expect(await focusStop(page, '[data-testid="dossier-table"]')).toMatchObject({ inside: true, ring: true });
  }
  // One row at a time is a Tab stop: the one last focused.
  await expect(page.locator('tr[data-dossier-id][tabindex="0"]')).toHaveCount(1);
  await expect(rows.nth(1)).toHaveAttribute('tabindex', '0');

  await page.keyboard.press('Tab');
  await expect(rows.nth(1).getByRole('button', { name: 'Versement' })).toBeFocused();
  await page.keyboard.press('Shift+Tab');
  await expect(rows.nth(1)).toBeFocused();

  await page.keyboard.press('Enter');
  const payment = page.getByTestId('dialog-payment');
  await expect(payment.getByText('Soa', { exact: true })).toBeVisible();
  await expect(label(payment, 'Montant versé')).toBeFocused();
  await expect(label(payment, 'Montant versé')).toHaveValue('');
  await page.keyboard.press('Escape');
  await expect(rows.nth(1)).toBeFocused();
});

test('the damaged-store dialog keeps focus and is not closed by Escape', async ({ page }) => {
  // The store's check at start answers "damaged", with no copy to restore.
  await page.addInitScript(() => {
    type Bridge = { dataRequest: (request: { path: string }) => Promise<unknown> };
    const damaged = (bridge: Bridge): Bridge => ({
      dataRequest: async (request) => {
        if (request.path === '/api/store/condition') return { status: 200, body: { state: 'damaged', damage: 'page 3 illisible' } };
        if (request.path.startsWith('/api/copies')) return { status: 200, body: { copies: [] } };
        return bridge.dataRequest(request);
      },
    });
    const host = window as unknown as { voraDesktop?: Bridge };
    let bridge = host.voraDesktop ? damaged(host.voraDesktop) : undefined;
    Object.defineProperty(window, 'voraDesktop', {
      configurable: true,
      get: () => bridge,
      set: (given: Bridge) => {
        bridge = damaged(given);
      },
    });
  });
  await page.reload();
  const dialog = page.getByTestId('dialog-damagedStore');
  await expect(dialog.getByText('Aucune copie utilisable n’a été trouvée.', { exact: false })).toBeVisible();
  const inside = () => page.evaluate(() => document.activeElement?.closest('[data-testid="dialog-damagedStore"]') !== null);
  expect(await inside()).toBe(true);
  for (const key of ['Tab', 'Shift+Tab', 'Escape']) {
    await page.keyboard.press(key);
    expect(await inside()).toBe(true);
  }
  // A close would have started its fade by now: the key's handlers and the redraw they ask for run before the next read.
  await expect(dialog).not.toHaveClass(/dialog-closing/);
  await expect(dialog).toBeVisible();
});
