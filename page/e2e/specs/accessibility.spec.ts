import type { Locator, Page } from '@playwright/test';
import { expect, test } from '../fixtures';
import { blockingViolations, exceptedRatios, type ContrastException } from '../lib/axeScan';
import type { CoreProcess } from '../lib/coreProcess.mjs';
import { createClient, createDailyDossier, createDossier, createOneTimeDossier, pay } from '../lib/fixtures.mjs';
import { initialPin } from '../lib/initialPin';
import { openMode } from '../lib/screen.mjs';

/*
 * axe on every screen and dialog, in each state that changes what is shown, in each theme:
 * no serious or critical violation. The colours the screens are drawn with stay as they are;
 * where one of them is below the contrast rule's 4.5:1, that rule alone is left out on that
 * element alone, with the ratio axe measures:
 */

/** The light "Annuler" buttons: #90a1b9 on #ffffffcc, 2.63:1 (the sage theme draws its own, which pass). */
const LIGHT_CANCEL: ContrastException = { selector: '.btn-dark', ratio: '2.63:1', what: '« Annuler » des boîtes, thèmes violet et bleu-jaune, et de l’accueil' };
/** The reset zone, faded while neither pointer nor keyboard is on it. */
const RESET_BUTTON: ContrastException = { selector: '[data-testid="reset-zone"] button', ratio: '1.97:1', what: '« Réinitialiser toutes les données », blanc sur rouge estompé' };
const RESET_WARNING: ContrastException = { selector: '[data-testid="reset-zone"] p', ratio: '3.06:1', what: '« Attention : supprime les clients… », rouge estompé sur blanc' };

interface ModeUnderTest {
  title: string;
  theme: string;
  /** The tab the mode opens on, whose client cards are shown. */
  tab: string;
  /** The contrast exceptions of the mode's theme, the settings' reset zone aside. */
  exceptions: ContrastException[];
  /** An open dossier with a payment, and a contract paid off (closed); answers the open dossier's row text. */
  seed: (core: CoreProcess) => Promise<string>;
  /** A dossier of the mode, whose payment is refused once it is deleted behind the screen's back. */
  seedGone: (core: CoreProcess) => Promise<number>;
}

const MODES: ModeUnderTest[] = [
  {
    title: 'VENTE LOCATION',
    theme: 'sage-app',
    tab: 'moto',
    exceptions: [],
    seed: async (core) => {
      const open = await createDossier(core, { name: 'Rabe', brand: 'Honda', start_date: '2024-05-06', end_date: '2024-06-20', contract_days: 40 });
      await pay(core, open, 16000, '2024-05-14');
      const done = await createDossier(core, { name: 'Fini', brand: 'Yamaha', start_date: '2024-05-06', end_date: '2024-05-08', contract_days: 2 });
      await pay(core, done, 16000, '2024-05-10');
      return 'RABE';
    },
    seedGone: (core) => createDossier(core, { name: 'Perdu', brand: 'Piaggio', start_date: '2024-05-06', end_date: '2024-06-20', contract_days: 40 }),
  },
  {
    title: 'LOCATION JOURNALIERE SIMPLE',
    theme: 'violet-app',
    tab: 'daily_simple',
    exceptions: [LIGHT_CANCEL],
    seed: async (core) => {
      const open = await createDailyDossier(core, { name: 'Bema', start_date: '2024-05-05', daily_rate: 5000 });
      await pay(core, open, 5000, '2024-05-14');
      return 'BEMA';
    },
    seedGone: (core) => createDailyDossier(core, { name: 'Perdu', start_date: '2024-05-05', daily_rate: 5000 }),
  },
  {
    title: 'LOCATION SIMPLE A PAYER UNE SEULE FOIS',
    theme: 'blue-yellow-app',
    tab: 'one_time_voiture',
    exceptions: [LIGHT_CANCEL],
    seed: async (core) => {
      const open = await createOneTimeDossier(core, { name: 'Koto', start_date: '2024-05-06', end_date: '2024-05-20', daily_rate: 30000, contract_days: 14 });
      await pay(core, open, 30000, '2024-05-14');
      const done = await createOneTimeDossier(core, { name: 'Solde', start_date: '2024-05-06', end_date: '2024-05-08', daily_rate: 30000, contract_days: 2 });
      await pay(core, done, 60000, '2024-05-10');
      return 'KOTO';
    },
    seedGone: (core) => createOneTimeDossier(core, { name: 'Perdu', start_date: '2024-05-06', end_date: '2024-05-20', daily_rate: 30000, contract_days: 14 }),
  },
];

const message = (page: Page) => page.getByTestId('message-dialog');

async function answer(page: Page, button: string) {
  await message(page).getByRole('button', { name: button, exact: true }).click();
  await expect(message(page)).toHaveCount(0);
}

async function closeDialog(dialog: Locator) {
  await dialog.getByRole('button', { name: 'Fermer' }).first().click();
  await expect(dialog).toHaveCount(0);
}

const field = (scope: Locator, caption: string) => scope.locator('label', { hasText: caption }).locator('input, select').first();

/** One state of a screen: reached from the screen as the previous state left it, scanned, then left. */
interface State {
  name: string;
  reach: (page: Page, core: CoreProcess) => Promise<void>;
  leave?: (page: Page) => Promise<void>;
  settings?: boolean;
}

function modeStates(row: string, gone: number): State[] {
  const rowOf = (page: Page) => page.locator('tr[data-dossier-id]', { hasText: row });
  const payment = (page: Page) => page.getByTestId('dialog-payment');
  const gate = (page: Page) => page.getByTestId('dialog-passwordGate');
  const dossierForm = (page: Page) => page.getByTestId('dialog-dossierForm');
  const clientForm = (page: Page) => page.getByTestId('dialog-clientForm');
  const journal = (page: Page) => page.getByTestId('cash-journal');
  const settings = (page: Page) => page.getByTestId('dialog-settings');
  return [
    {
      name: 'screen filled, history and closed contracts open',
      reach: async (page) => {
        await page.getByRole('button', { name: 'Historique' }).click();
        await page.getByRole('button', { name: 'Clôturés' }).click();
        await expect(page.getByTestId('history-table').locator('tbody tr[data-movement-id]').first()).toBeVisible();
      },
    },
    { name: 'payment, empty', reach: async (page) => void (await rowOf(page).getByRole('button', { name: 'Versement' }).click()) },
    {
      name: 'payment, filled',
      reach: async (page) => await field(payment(page), 'Note').fill('espèces au guichet'),
      leave: (page) => closeDialog(payment(page)),
    },
    {
      name: 'payment, refused',
      reach: async (page, core) => {
        await page.locator('tr[data-dossier-id]', { hasText: 'PERDU' }).getByRole('button', { name: 'Versement' }).click();
        expect((await core.call('DELETE', `/api/rentals/${gone}`)).status).toBe(200);
        await field(payment(page), 'Montant').fill('1000');
        await payment(page).getByRole('button', { name: 'Valider versement' }).click();
        await expect(message(page).locator('p')).toHaveText('Erreur lors du versement.');
      },
      leave: async (page) => {
        await answer(page, 'OK');
        await closeDialog(payment(page));
      },
    },
    {
      name: 'payment, saved',
      reach: async (page) => {
        await rowOf(page).getByRole('button', { name: 'Versement' }).click();
        await field(payment(page), 'Montant').fill('1000');
        await payment(page).getByRole('button', { name: 'Valider versement' }).click();
        await expect(message(page).locator('p')).toContainText('Paiement enregistré');
      },
      leave: (page) => answer(page, 'OK'),
    },
    { name: 'password gate, empty', reach: async (page) => void (await rowOf(page).getByRole('button', { name: 'Annuler' }).click()) },
    {
      name: 'password gate, refused',
      reach: async (page) => {
        await field(gate(page), 'Mot de passe Action').fill('0000000');
        await gate(page).getByRole('button', { name: 'Valider' }).click();
        await expect(message(page).locator('p')).toHaveText('Mot de passe incorrect.');
      },
      leave: (page) => answer(page, 'OK'),
    },
    {
      name: 'undo confirmation',
      reach: async (page) => {
        await field(gate(page), 'Mot de passe Action').fill(initialPin());
        await gate(page).getByRole('button', { name: 'Valider' }).click();
        await expect(message(page).getByRole('button', { name: 'Annuler' })).toBeVisible();
      },
      leave: (page) => answer(page, 'Annuler'),
    },
    { name: 'dossier form, empty', reach: async (page) => void (await page.getByRole('button', { name: '+ Nouveau Dossier' }).click()) },
    {
      name: 'dossier form, filled',
      reach: async (page) => await field(dossierForm(page), 'Notes').fill('casque fourni'),
      leave: (page) => closeDialog(dossierForm(page)),
    },
    { name: 'client form, empty', reach: async (page) => void (await page.getByRole('button', { name: 'Ajouter client' }).click()) },
    {
      name: 'client form, filled',
      reach: async (page) => {
        await field(clientForm(page), 'Nom').fill('RANDRIA');
        await field(clientForm(page), 'Prénoms').fill('Hery');
      },
      leave: (page) => closeDialog(clientForm(page)),
    },
    {
      name: 'client viewer',
      reach: async (page) => void (await page.getByTestId('client-card').first().getByRole('button', { name: 'Voir' }).click()),
      leave: (page) => closeDialog(page.getByTestId('dialog-clientViewer')),
    },
    { name: 'settings', reach: async (page) => void (await page.getByRole('button', { name: 'Paramètres' }).click()), settings: true },
    {
      name: 'reset confirmation',
      reach: async (page) => {
        await settings(page).getByRole('button', { name: 'Réinitialiser toutes les données' }).click();
        await field(gate(page), 'Mot de passe Action').fill(initialPin());
        await gate(page).getByRole('button', { name: 'Valider' }).click();
        await expect(message(page).getByRole('button', { name: 'Annuler' })).toBeVisible();
      },
      leave: async (page) => {
        await answer(page, 'Annuler');
        await closeDialog(settings(page));
      },
      settings: true,
    },
    {
      name: 'history deletion confirmation',
      reach: async (page) => {
        await page.getByTestId('history-table').locator('tbody tr[data-movement-id] input[type="checkbox"]').first().check();
        await page.getByTestId('history-delete').click();
        await field(gate(page), 'Mot de passe Action').fill(initialPin());
        await gate(page).getByRole('button', { name: 'Valider' }).click();
        await expect(message(page).getByRole('button', { name: 'Annuler' })).toBeVisible();
      },
      leave: (page) => answer(page, 'Annuler'),
    },
    {
      name: 'cash journal, today',
      reach: async (page) => {
        await page.getByRole('button', { name: 'Journal de caisse' }).click();
        await expect(journal(page).getByTestId('journal-content')).toHaveAttribute('data-from', '2024-05-15');
      },
    },
    {
      name: 'cash journal, after a close',
      reach: async (page) => {
        const box = journal(page).getByTestId('cash-close-box');
        await field(box, 'Espèces comptées').fill('1000');
        await box.getByRole('button', { name: 'Enregistrer la clôture' }).click();
        await expect(box.getByTestId('cash-close')).toHaveCount(1);
      },
    },
    {
      name: 'cash journal, refused period',
      reach: async (page) => {
        await journal(page).getByLabel('Du', { exact: true }).fill('2024-05-16');
        await expect(journal(page).getByRole('alert')).toHaveText('Période invalide : la fin précède le début.');
      },
      leave: (page) => closeDialog(journal(page)),
    },
  ];
}

async function expectNoBlockingViolation(page: Page, where: string, exceptions: ContrastException[]) {
  const found = await blockingViolations(page, exceptions);
  for (const line of await exceptedRatios(page, exceptions)) console.log(`${where} — exception : ${line}`);
  expect(found, `${where} : ${JSON.stringify(found, null, 2)}`).toEqual([]);
}

test('home screen, its settings and the shortcut list', async ({ page }) => {
  const home = [LIGHT_CANCEL];
  await expectNoBlockingViolation(page, 'accueil', home);
  await page.getByRole('button', { name: 'Paramètres' }).click();
  await expect(page.getByTestId('dialog-settings').getByRole('heading', { name: 'Paramètres location' })).toBeVisible();
  await expectNoBlockingViolation(page, 'accueil, paramètres', [...home, RESET_BUTTON, RESET_WARNING]);
  await closeDialog(page.getByTestId('dialog-settings'));
  await page.getByRole('button', { name: 'Raccourcis clavier' }).click();
  await expect(page.getByTestId('dialog-shortcuts').getByRole('heading', { name: 'Raccourcis clavier' })).toBeVisible();
  await expectNoBlockingViolation(page, 'accueil, raccourcis clavier', home);
});

for (const mode of MODES) {
  test(`${mode.title}: the screen empty and filled, and each dialog in each of its states`, async ({ page, core }) => {
    // Some twenty states, each scanned twice by axe: long on a small machine; this bounds a stuck run only.
    test.setTimeout(600_000);
    await openMode(page, mode.title);
    await expect(page.locator(`.${mode.theme}`)).toBeVisible();
    await expectNoBlockingViolation(page, `${mode.title}, vide`, mode.exceptions);

    await createClient(core, { nom: 'RAKOTO', prenoms: 'Jean', rental_type: mode.tab });
    const row = await mode.seed(core);
    const gone = await mode.seedGone(core);
    await page.reload();
    await openMode(page, mode.title);
    // The sale mode opens on the tab's first rate; its dossiers here are at 8.000 Ar.
    if (mode.theme === 'sage-app') await page.getByRole('button', { name: '8.000 Ar / j' }).click();
    await expect(page.locator('tr[data-dossier-id]', { hasText: row })).toBeVisible();

    for (const state of modeStates(row, gone)) {
      await state.reach(page, core);
      const exceptions = state.settings ? [...mode.exceptions, RESET_BUTTON, RESET_WARNING] : mode.exceptions;
      await expectNoBlockingViolation(page, `${mode.title}, ${state.name}`, exceptions);
      await state.leave?.(page);
    }
  });
}
