import type { Locator, Page } from '@playwright/test';
import { expect, test } from '../fixtures';
import type { CoreProcess } from '../lib/coreProcess.mjs';
import { createClient, writeSetting } from '../lib/fixtures.mjs';
import { initialPin } from '../lib/initialPin';
import { openMode, rowNames, tableRows } from '../lib/screen.mjs';

type StoredDossier = Record<string, unknown> & { id: number; name: string; notes: string };

async function storedDossiers(core: CoreProcess): Promise<StoredDossier[]> {
  return (await core.call('GET', '/api/rentals')).body as StoredDossier[];
}

async function storedDossier(core: CoreProcess, name: string): Promise<StoredDossier> {
  const found = (await storedDossiers(core)).find((dossier) => dossier.name === name);
  if (!found) throw new Error(`aucun dossier ${name}`);
  return found;
}

/** Clients of the given tabs, then the page reads them. */
async function withClients(page: Page, core: CoreProcess, clients: { nom: string; prenoms: string; rental_type: string }[]) {
  for (const client of clients) await createClient(core, client);
  await page.reload();
  await page.locator('.home-app').waitFor();
}

async function openNewDossier(page: Page): Promise<Locator> {
  await page.getByRole('button', { name: '+ Nouveau Dossier' }).click();
  const form = page.getByTestId('dialog-dossierForm');
  await expect(form.locator('h2')).toHaveText(/^Nouveau dossier — /);
  return form;
}

const field = (form: Locator, caption: string) => form.locator('label', { hasText: caption }).locator('input');

async function submitForm(form: Locator, button: 'Lancer location' | 'Mettre à jour') {
  await form.getByRole('button', { name: button }).click();
  await expect(form).toHaveCount(0);
}

async function expectMessage(page: Page, text: string | RegExp) {
  await expect(page.getByTestId('message-dialog').locator('p')).toHaveText(text);
}

/** Answers the open message; done when it is gone or another message has taken its place. */
async function answerMessage(page: Page, button: 'OK' | 'Annuler' = 'OK') {
  const message = page.getByTestId('message-dialog');
  const text = await message.locator('p').innerText();
  await message.getByRole('button', { name: button, exact: true }).click();
  await expect(message.locator('p:not(.dialog-closing *)').filter({ hasText: text })).toHaveCount(0);
}

function rowOf(page: Page, name: string): Locator {
  return page.locator('tr[data-dossier-id]', { hasText: name });
}

/** Opens the password gate from a row button and types the text. */
async function gateFor(page: Page, name: string, button: 'Modifier' | 'Supprimer' | 'Annuler', typed: string): Promise<Locator> {
  await rowOf(page, name).getByRole('button', { name: button, exact: true }).click();
  const gate = page.getByTestId('dialog-passwordGate');
  await expect(gate.getByText('Saisissez le mot de passe configuré.')).toBeVisible();
  await field(gate, 'Mot de passe Action').fill(typed);
  await gate.getByRole('button', { name: 'Valider' }).click();
  return gate;
}

/**
 * A sale dossier made through the form: client, brand, start date and typed contract days; for a takeover
 * whose real start lies before today, the question on the dues it makes at once, answered OK.
 */
async function createSaleDossier(
  page: Page,
  fields: { client: string; brand: string; start: string; days: string; remaining?: string; realStart?: string; note?: string; duesQuestion?: string },
) {
  const form = await openNewDossier(page);
  await form.locator('select').selectOption({ label: fields.client });
  await field(form, 'Marque et modèle').fill(fields.brand);
  await field(form, 'Date de début').fill(fields.start);
  await field(form, 'Délai de vie en jours hors dimanche').fill(fields.days);
  if (fields.remaining !== undefined) {
    await field(form, 'Reste jours actuel à payer').fill(fields.remaining);
    await field(form, 'Vraie date de départ du client').fill(fields.realStart ?? '');
  }
  if (fields.note !== undefined) await field(form, 'Notes').fill(fields.note);
  if (fields.duesQuestion === undefined) return submitForm(form, 'Lancer location');
  await form.getByRole('button', { name: 'Lancer location' }).click();
  await expectMessage(page, fields.duesQuestion);
  await answerMessage(page, 'OK');
  await expect(form).toHaveCount(0);
}

test.describe('sale dossiers from the form', () => {
  test('a new sale dossier: defaults, days typed from a Monday, the note, and what the core stores', async ({ page, core }) => {
    await withClients(page, core, [{ nom: 'RAKOTO', prenoms: 'Jean', rental_type: 'moto' }, { nom: 'VELO', prenoms: 'Seul', rental_type: 'bicyclette' }]);
    await openMode(page, 'VENTE LOCATION');
    await page.getByRole('button', { name: '10.000 Ar / j' }).click();

    const form = await openNewDossier(page);
    await expect(form.locator('h2')).toHaveText('Nouveau dossier — MOTO');
    await expect(form.getByText('VENTE LOCATION', { exact: true })).toBeVisible();
    await expect(form.locator('select option')).toHaveText(['-- Choisir dans la liste MOTO --', 'RAKOTO Jean']);
    await expect(field(form, 'Date de début')).toHaveValue('2024-05-15');
    await expect(field(form, 'Date fin')).toHaveValue('2025-08-15');
    await expect(field(form, 'Délai de vie en jours hors dimanche')).toHaveValue('392');
    await expect(form.getByText('Vente location : le reste client passe à 0 après paiement total, puis le contrat est clôturé automatiquement.')).toBeVisible();
    await expect(field(form, 'Vraie date de départ du client')).toHaveCount(0);
    await expect(form.getByText('Versement journalier location')).toHaveCount(0);

    await form.locator('select').selectOption({ label: 'RAKOTO Jean' });
    await field(form, 'Marque et modèle').fill('Honda CG');
    await field(form, 'Date de début').fill('2024-01-01');
    await field(form, 'Délai de vie en jours hors dimanche').fill('26');
    await expect(field(form, 'Date fin')).toHaveValue('2024-01-31');
    await expect(field(form, 'Délai de vie en jours hors dimanche')).toHaveValue('26');
    await field(form, 'Date de début').fill('2024-01-07');
    await field(form, 'Délai de vie en jours hors dimanche').fill('5');
    await expect(field(form, 'Date fin')).toHaveValue('2024-01-12');
    await expect(field(form, 'Délai de vie en jours hors dimanche')).toHaveValue('4');
    await field(form, 'Notes').fill('  casque fourni ');
    await submitForm(form, 'Lancer location');

    const stored = await storedDossier(core, 'RAKOTO Jean');
    expect(stored).toMatchObject({
      brand: 'Honda CG', daily_rate: 10000, type: 'moto', start_date: '2024-01-07', end_date: '2024-01-12',
      contract_days: 4, notes: 'NOTE=casque fourni', client_id: 1, is_completed: 0,
    });
    await expect.poll(() => rowNames(page)).toEqual(['RAKOTO JEAN HONDA CG']);
  });

  test('the form is not sent without a client, and keeps its values when cancelled', async ({ page, core }) => {
    await withClients(page, core, [{ nom: 'RAKOTO', prenoms: 'Jean', rental_type: 'moto' }]);
    await openMode(page, 'VENTE LOCATION');
    const form = await openNewDossier(page);
    await field(form, 'Marque et modèle').fill('Honda');
    await form.getByRole('button', { name: 'Lancer location' }).click();
    await expect(form.locator('select:invalid')).toHaveCount(1);
    await expect(form).toBeVisible();
    expect(await storedDossiers(core)).toEqual([]);

    await form.getByRole('button', { name: 'Annuler', exact: true }).click();
    await expect(form).toHaveCount(0);
    expect(await storedDossiers(core)).toEqual([]);
  });

  test('a takeover from the paper ledger: remaining days and the real start date, whose dues due at once are confirmed', async ({ page, core }) => {
    await withClients(page, core, [{ nom: 'RABE', prenoms: 'Paul', rental_type: 'moto' }]);
    await openMode(page, 'VENTE LOCATION');
    await page.getByRole('button', { name: '8.000 Ar / j' }).click();

    const form = await openNewDossier(page);
    await form.locator('select').selectOption({ label: 'RABE Paul' });
    await field(form, 'Marque et modèle').fill('Yamaha');
    await field(form, 'Date de début').fill('2023-11-01');
    await field(form, 'Délai de vie en jours hors dimanche').fill('300');
    await field(form, 'Reste jours actuel à payer').fill('40');
    await expect(form.getByTestId('takeover-start-hint')).toHaveText('date à partir de laquelle le reste est dû');
    await field(form, 'Notes').fill('reprise');
    // From Monday 6 May: 8 working days up to today, and today, at 8000.
    await field(form, 'Vraie date de départ du client').fill('2024-05-06');
    const question = 'Avec cette date, 9 jours sont déjà dus (72.000 Ar). Continuer ?';
    await form.getByRole('button', { name: 'Lancer location' }).click();
    await expectMessage(page, question);
    await answerMessage(page, 'Annuler');
    await expect(form).toBeVisible();
    await expect(field(form, 'Vraie date de départ du client')).toHaveValue('2024-05-06');
    expect(await storedDossiers(core)).toEqual([]);
    await form.getByRole('button', { name: 'Lancer location' }).click();
    await expectMessage(page, question);
    await answerMessage(page, 'OK');
    await expect(form).toHaveCount(0);

    const stored = await storedDossier(core, 'RABE Paul');
    expect(stored).toMatchObject({ contract_days: 40, notes: 'ANCIEN_CONTRAT_CAHIER|DEPART=2024-05-06', daily_rate: 8000 });
    // Dues run from the real start: Monday 6 May to Wednesday 15 May, 8 working days.
    expect(stored).toMatchObject({ days_elapsed: 8, unpaid_amount: 72000, remaining_amount: 320000 });
    const movements = (await core.call('GET', '/api/rental-movements')).body as { type: string; movement_date: string; note: string }[];
    expect(movements[0]).toMatchObject({ type: 'creation', movement_date: '2024-05-06' });
    await expect.poll(async () => (await tableRows(page))[0]?.remaining).toBe('40 j 320.000 Ar');
  });

  test('a sale dossier opened for an edit and saved unchanged keeps its days, notes and dues', async ({ page, core }) => {
    await withClients(page, core, [{ nom: 'RABE', prenoms: 'Paul', rental_type: 'moto' }, { nom: 'SOA', prenoms: 'Lina', rental_type: 'moto' }]);
    await openMode(page, 'VENTE LOCATION');
    await page.getByRole('button', { name: '8.000 Ar / j' }).click();
    await createSaleDossier(page, {
      client: 'RABE Paul', brand: 'Yamaha', start: '2023-11-01', days: '300', remaining: '40', realStart: '2024-05-06',
      duesQuestion: 'Avec cette date, 9 jours sont déjà dus (72.000 Ar). Continuer ?',
    });
    await createSaleDossier(page, { client: 'SOA Lina', brand: 'Honda', start: '2024-05-01', days: '30' });
    for (const dossier of await storedDossiers(core)) {
      await core.call('POST', `/api/rentals/${dossier.id}/payment`, { amount: 20000, date: '2024-05-14', note: '' });
    }
    await page.getByRole('button', { name: '10.000 Ar / j' }).click();
    await page.getByRole('button', { name: '8.000 Ar / j' }).click();
    const before = await storedDossiers(core);

    for (const name of ['RABE', 'SOA']) {
      await gateFor(page, name, 'Modifier', initialPin());
      const form = page.getByTestId('dialog-dossierForm');
      await expect(form.locator('h2')).toHaveText('Modifier dossier — MOTO');
      if (name === 'RABE') {
        await expect(field(form, 'Reste jours actuel à payer')).toHaveValue('40');
        await expect(field(form, 'Vraie date de départ du client')).toHaveValue('2024-05-06');
        await expect(field(form, 'Notes')).toHaveValue('');
      } else {
        await expect(field(form, 'Reste jours actuel à payer')).toHaveValue('');
      }
      await submitForm(form, 'Mettre à jour');
    }

    const figures = ['contract_days', 'notes', 'daily_rate', 'start_date', 'end_date', 'unpaid_amount', 'advance_amount', 'remaining_days', 'remaining_amount', 'is_completed'];
    const pick = (dossiers: StoredDossier[]) => dossiers.map((dossier) => Object.fromEntries(figures.map((key) => [key, dossier[key]])));
    expect(pick(await storedDossiers(core))).toEqual(pick(before));
  });
});

test.describe('the password gate', () => {
  test('refuses a wrong code and the right code with a trailing blank, admits the PIN in force', async ({ page, core }) => {
    await withClients(page, core, [{ nom: 'RAKOTO', prenoms: 'Jean', rental_type: 'moto' }]);
    await openMode(page, 'VENTE LOCATION');
    await createSaleDossier(page, { client: 'RAKOTO Jean', brand: 'Honda', start: '2024-05-01', days: '30' });

    for (const [button, title] of [['Modifier', 'Protection modification'], ['Supprimer', 'Protection suppression'], ['Annuler', 'Protection annulation']] as const) {
      const gate = await gateFor(page, 'RAKOTO', button, '0000');
      await expect(gate.getByRole('heading')).toHaveText(title);
      await expectMessage(page, 'Mot de passe incorrect.');
      await answerMessage(page);
      await expect(field(gate, 'Mot de passe Action')).toHaveValue('0000');
      await gate.getByRole('button', { name: 'Annuler', exact: true }).click();
      await expect(gate).toHaveCount(0);
    }

    const gate = await gateFor(page, 'RAKOTO', 'Modifier', `${initialPin()} `);
    await expectMessage(page, 'Mot de passe incorrect.');
    await answerMessage(page);
    await field(gate, 'Mot de passe Action').fill(initialPin());
    await gate.getByRole('button', { name: 'Valider' }).click();
    await expect(gate).toHaveCount(0);
    await expect(page.getByTestId('dialog-dossierForm').locator('h2')).toHaveText('Modifier dossier — MOTO');
    await page.getByTestId('dialog-dossierForm').getByRole('button', { name: 'Annuler', exact: true }).click();

    // A new action password replaces the initial one.
    await writeSetting(core, 'rental_edit_password', '5813');
    await gateFor(page, 'RAKOTO', 'Modifier', initialPin());
    await expectMessage(page, 'Mot de passe incorrect.');
    await answerMessage(page);
    await field(page.getByTestId('dialog-passwordGate'), 'Mot de passe Action').fill('5813');
    await page.getByTestId('dialog-passwordGate').getByRole('button', { name: 'Valider' }).click();
    await expect(page.getByTestId('dialog-dossierForm').locator('h2')).toHaveText('Modifier dossier — MOTO');
  });

  test('a damaged or plain stored password admits nobody', async ({ page, core }) => {
    await withClients(page, core, [{ nom: 'RAKOTO', prenoms: 'Jean', rental_type: 'moto' }]);
    await openMode(page, 'VENTE LOCATION');
    await createSaleDossier(page, { client: 'RAKOTO Jean', brand: 'Honda', start: '2024-05-01', days: '30' });
    const backup = (await core.call('GET', '/api/backup/rentals')).body as { settings: { key: string; value: string | null }[] };
    const record = backup.settings.find((setting) => setting.key === 'rental_edit_password')!.value!;
    // Put back past the settings route by a restore, which keeps a value that already looks like a record.
    for (const damaged of [record.slice(0, -4), 'pbkdf2_sha256$', '']) {
      const settings = backup.settings.map((setting) => (setting.key === 'rental_edit_password' ? { ...setting, value: damaged } : setting));
      expect((await core.call('POST', '/api/restore/rentals', { ...backup, settings })).status).toBe(200);
      expect(((await core.call('GET', '/api/settings/rental_edit_password')).body as { value: string }).value).toBe(damaged);
      await gateFor(page, 'RAKOTO', 'Modifier', initialPin());
      await expectMessage(page, 'Mot de passe incorrect.');
      await answerMessage(page);
      await page.getByTestId('dialog-passwordGate').getByRole('button', { name: 'Annuler', exact: true }).click();
    }
  });
});

test.describe('undo and deletion through the gate', () => {
  test('undo walks back the last modification, then the last payment, then refuses', async ({ page, core }) => {
    await withClients(page, core, [{ nom: 'RAKOTO', prenoms: 'Jean', rental_type: 'moto' }]);
    await openMode(page, 'VENTE LOCATION');
    await createSaleDossier(page, { client: 'RAKOTO Jean', brand: 'Honda', start: '2024-05-01', days: '30' });
    const { id } = await storedDossier(core, 'RAKOTO Jean');
    await core.call('POST', `/api/rentals/${id}/payment`, { amount: 14000, date: '2024-05-15', note: '' });

    await gateFor(page, 'RAKOTO', 'Modifier', initialPin());
    const form = page.getByTestId('dialog-dossierForm');
    await field(form, 'Marque et modèle').fill('Yamaha');
    await submitForm(form, 'Mettre à jour');
    await expect.poll(() => rowNames(page)).toEqual(['RAKOTO JEAN YAMAHA']);

    // Declining the confirmation changes nothing.
    await gateFor(page, 'RAKOTO', 'Annuler', initialPin());
    await expectMessage(page, 'Annuler la dernière modification ou le dernier versement de ce dossier ?');
    await answerMessage(page, 'Annuler');
    expect((await storedDossier(core, 'RAKOTO Jean')).brand).toBe('Yamaha');

    const steps = [
      ['Dernière modification annulée. Les anciennes informations du dossier ont été rétablies.', 'RAKOTO JEAN HONDA', 14000],
      ['Dernier versement annulé. Le reste à payer a été recalculé automatiquement.', 'RAKOTO JEAN HONDA', 0],
    ] as const;
    for (const [message, row, paid] of steps) {
      await gateFor(page, 'RAKOTO', 'Annuler', initialPin());
      await answerMessage(page, 'OK');
      await expectMessage(page, message);
      await answerMessage(page);
      await expect.poll(() => rowNames(page)).toEqual([row]);
      expect((await storedDossier(core, 'RAKOTO Jean')).paid_amount).toBe(paid);
    }

    await gateFor(page, 'RAKOTO', 'Annuler', initialPin());
    await answerMessage(page, 'OK');
    await expectMessage(page, 'Annulation impossible : Aucune modification ou versement à annuler pour ce dossier.');
  });

  test('deletion asks first, removes the dossier and keeps its history', async ({ page, core }) => {
    await withClients(page, core, [{ nom: 'RAKOTO', prenoms: 'Jean', rental_type: 'moto' }]);
    await openMode(page, 'VENTE LOCATION');
    await createSaleDossier(page, { client: 'RAKOTO Jean', brand: 'Honda', start: '2024-05-01', days: '30' });

    await gateFor(page, 'RAKOTO', 'Supprimer', initialPin());
    await expectMessage(page, 'Supprimer ce dossier ? L’historique restera conservé.');
    await answerMessage(page, 'Annuler');
    expect(await storedDossiers(core)).toHaveLength(1);

    await gateFor(page, 'RAKOTO', 'Supprimer', initialPin());
    await answerMessage(page, 'OK');
    await expect(page.locator('[data-testid="dossier-table"] tbody tr').first()).toHaveText('Aucun dossier dans cette catégorie.');
    expect(await storedDossiers(core)).toEqual([]);
    const movements = (await core.call('GET', '/api/rental-movements')).body as { note: string }[];
    expect(movements.map((movement) => movement.note)).toEqual(['Création du dossier location | dossier supprimé']);
  });
});

test.describe('daily and one-time dossiers from the form', () => {
  const options = [
    { choice: null, fill: {}, notes: 'APP_MODE=DAILY_SIMPLE|NOTE=abc', rate: 5000 },
    { choice: 'À la charge du propriétaire', fill: { 'Montant minimum': '100', 'Montant maximum': '500' }, notes: 'APP_MODE=DAILY_SIMPLE|PANNE=A_LA_CHARGE_DU_PROPRIETAIRE;MIN=100;MAX=500|NOTE=abc', rate: 5000 },
    { choice: 'À la charge du propriétaire', fill: { 'Montant minimum': '100' }, all: true, notes: 'APP_MODE=DAILY_SIMPLE|PANNE=A_LA_CHARGE_DU_PROPRIETAIRE;MIN=TOUS;MAX=TOUS|NOTE=abc', rate: 5000 },
    { choice: 'À la charge du client', fill: { 'Montant minimum': '5000' }, notes: 'APP_MODE=DAILY_SIMPLE|PANNE=A_LA_CHARGE_DU_CLIENT;MIN=5000;MAX=|NOTE=abc', rate: 5000 },
    { choice: 'À rembourser aux versements', fill: { 'Montant total à rembourser': '30000', 'Montant journalier remboursement': '1000' }, notes: 'APP_MODE=DAILY_SIMPLE|PANNE=A_REMBOURSER_AUX_VERSEMENTS;TOTAL=30000;JOUR=1000;TARIF_LOCATION=5000|NOTE=abc', rate: 6000 },
  ];

  test('a daily dossier with each breakdown option sends its notes exactly', async ({ page, core }) => {
    await withClients(page, core, options.map((_, index) => ({ nom: `CLIENT${index}`, prenoms: 'Jour', rental_type: 'daily_simple' })));
    await openMode(page, 'LOCATION JOURNALIERE SIMPLE');

    for (const [index, option] of options.entries()) {
      const form = await openNewDossier(page);
      await expect(form.locator('h2')).toHaveText('Nouveau dossier — LOCATION JOURNALIÈRE');
      await expect(field(form, 'Date fin')).toHaveCount(0);
      await expect(field(form, 'Versement journalier location')).toHaveValue('5000');
      await expect(form.getByText('Location journalière simple : pas de date de fin et pas de reste client final affiché.')).toBeVisible();
      await form.locator('select').selectOption({ label: `CLIENT${index} Jour` });
      await field(form, 'Marque et modèle').fill('Scooter');
      if (option.choice) await form.getByRole('button', { name: option.choice }).click();
      for (const [caption, value] of Object.entries(option.fill)) await field(form, caption).fill(value);
      if (option.all) await form.getByLabel('Tous les montants').check();
      if (option.choice === 'À rembourser aux versements') await expect(form.getByText('Versement total journalier : 6.000 Ar')).toBeVisible();
      await field(form, 'Notes').fill('abc');
      await submitForm(form, 'Lancer location');
      expect(await storedDossier(core, `CLIENT${index} Jour`)).toMatchObject({ notes: option.notes, daily_rate: option.rate, contract_days: 36500, end_date: '', type: 'daily_simple' });
    }
    await expect.poll(async () => (await tableRows(page)).map((row) => row.breakdown)).toEqual([
      '—',
      'A_LA_CHARGE_DU_PROPRIETAIRE;MIN=100;MAX=500',
      'A_LA_CHARGE_DU_PROPRIETAIRE;MIN=TOUS;MAX=TOUS',
      'A_LA_CHARGE_DU_CLIENT;MIN=5000;MAX=',
      'A_REMBOURSER_AUX_VERSEMENTS;TOTAL=30000;JOUR=1000;TARIF_LOCATION=5000',
    ]);
  });

  test('a one-time dossier shows nothing due before its end date and its dues on it', async ({ page, core }) => {
    await withClients(page, core, [{ nom: 'AVANT', prenoms: 'Fin', rental_type: 'one_time_voiture' }, { nom: 'JOUR', prenoms: 'Fin', rental_type: 'one_time_voiture' }]);
    await openMode(page, 'LOCATION SIMPLE A PAYER UNE SEULE FOIS');

    const dossiers = [['AVANT Fin', '2024-05-13', '2024-05-17'], ['JOUR Fin', '2024-05-11', '2024-05-15']] as const;
    for (const [client, start, end] of dossiers) {
      const form = await openNewDossier(page);
      await expect(form.locator('h2')).toHaveText('Nouveau dossier — VOITURE');
      await expect(field(form, 'Date fin')).toHaveValue('2024-05-15');
      await expect(field(form, 'Nombre de jours de location')).toHaveValue('1');
      await expect(field(form, 'Tarif par jour')).toHaveValue('50000');
      await form.locator('select').selectOption({ label: client });
      await field(form, 'Véhicule / matériel loué').fill('Toyota');
      await field(form, 'Date de début').fill(start);
      await field(form, 'Nombre de jours de location').fill('5');
      await expect(field(form, 'Date fin')).toHaveValue(end);
      await field(form, 'Tarif par jour').fill('40000');
      await expect(form.getByText('Total à payer une seule fois à la fin : 200.000 Ar')).toBeVisible();
      await submitForm(form, 'Lancer location');
      expect(await storedDossier(core, client)).toMatchObject({ notes: 'APP_MODE=ONE_TIME', contract_days: 5, daily_rate: 40000, end_date: end, type: 'one_time_voiture' });
    }

    await expect.poll(async () => (await tableRows(page)).map((row) => [row.name, row.dueDays, row.dueAmount])).toEqual([
      ['AVANT FIN TOYOTA', '0 j', 'À la fin'],
      ['JOUR FIN TOYOTA', '5 j', '200.000 Ar'],
    ]);
  });
});
