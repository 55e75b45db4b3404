import type { Locator, Page } from '@playwright/test';
import { expect, test } from '../fixtures';
import type { CoreProcess } from '../lib/coreProcess.mjs';
import { createClient, createDossier, writeSetting } from '../lib/fixtures.mjs';
import { initialPin } from '../lib/initialPin';
import { openMode } from '../lib/screen.mjs';

// Reads made to answer late on purpose: the core answers at once, the page gets the
// answer only when the test releases it. What the person typed meanwhile must stay,
// and be what is saved.

type StoredDossier = Record<string, unknown> & { id: number; name: string; brand: string; client_id: number; daily_rate: number };

async function stored(core: CoreProcess, key: string): Promise<string | null> {
  return ((await core.call('GET', `/api/settings/${key}`)).body as { value: string | null }).value;
}

async function storedDossiers(core: CoreProcess): Promise<StoredDossier[]> {
  return (await core.call('GET', '/api/rentals')).body as StoredDossier[];
}

async function openSettings(page: Page): Promise<Locator> {
  await page.locator('.home-app').getByRole('button', { name: 'Paramètres' }).click();
  const dialog = page.getByTestId('dialog-settings');
  await expect(dialog.getByRole('heading', { name: 'Paramètres location' })).toBeVisible();
  return dialog;
}

async function expectSavedMessage(page: Page) {
  const message = page.getByTestId('message-dialog');
  await expect(message.locator('p')).toHaveText('Paramètres enregistrés.');
  await message.getByRole('button', { name: 'OK', exact: true }).click();
}

const settingsField = (dialog: Locator, caption: string) => dialog.getByLabel(caption, { exact: true });
const formField = (form: Locator, caption: string) => form.locator('label', { hasText: caption }).locator('input');
const pressedRate = (page: Page) => page.locator('[data-testid="rate-buttons"] button[aria-pressed="true"]');

test.describe('the settings dialog', () => {
  test.beforeEach(async ({ core }) => {
    await writeSetting(core, 'agency_nom', 'RABE');
    await writeSetting(core, 'agency_raison_sociale', 'ANCIEN NOM');
  });

  for (const order of ['the reads answer, then the save is pressed', 'the save is pressed before the reads answer'] as const) {
    test(`typed agency text is kept and saved when ${order}`, async ({ page, core, heldAnswers }) => {
      // Held from the start: the page's own agency load answers late too, so the fields open empty.
      const hold = heldAnswers.hold('/api/settings/agency_');
      await page.reload();
      const dialog = await openSettings(page);
      await hold.arrived;
      await settingsField(dialog, 'Raison sociale').fill('VORA SARL');

      if (order === 'the reads answer, then the save is pressed') {
        hold.release();
        await expect(settingsField(dialog, 'Nom')).toHaveValue('RABE');
        await expect(settingsField(dialog, 'Raison sociale')).toHaveValue('VORA SARL');
        await dialog.getByRole('button', { name: 'Enregistrer paramètres' }).click();
      } else {
        await dialog.getByRole('button', { name: 'Enregistrer paramètres' }).click();
        hold.release();
      }
      await expectSavedMessage(page);
      expect(await stored(core, 'agency_raison_sociale')).toBe('VORA SARL');
      expect(await stored(core, 'agency_nom')).toBe('RABE');
      expect(await stored(core, 'agency_email')).toBe('');
    });
  }

  test('rate lists typed before the first load of the lists ends are kept, the others filled from the store', async ({ page, core, heldAnswers }) => {
    await writeSetting(core, 'rental_moto_rates', '8000,10000');
    await writeSetting(core, 'rental_bike_rates', '3500');
    const hold = heldAnswers.hold('/api/settings/rental_moto_rates');
    await page.reload();
    const dialog = await openSettings(page);
    await hold.arrived;
    await settingsField(dialog, 'Tranches MOTO').fill('9000, 11000');
    hold.release();
    await expect(settingsField(dialog, 'Tranches BICYCLETTE')).toHaveValue('3500');
    await expect(settingsField(dialog, 'Tranches MOTO')).toHaveValue('9000, 11000');
    await dialog.getByRole('button', { name: 'Enregistrer paramètres' }).click();
    await expectSavedMessage(page);
    expect(await stored(core, 'rental_moto_rates')).toBe('9000,11000');
    expect(await stored(core, 'rental_bike_rates')).toBe('3500');
  });
});

test.describe('the sale mode while its rate lists are still loading', () => {
  test.beforeEach(async ({ core }) => {
    // Loaded as 7000, 8000, 10000, 32000: the first rate, 7000, is not the page's starting 8000.
    await writeSetting(core, 'rental_moto_rates', '8000,10000');
    await createClient(core, { nom: 'RAKOTO', prenoms: 'Jean', rental_type: 'moto' });
  });

  for (const chosen of ['8.000 Ar / j', '10.000 Ar / j']) {
    test(`a rate clicked (${chosen}) and a new dossier typed are kept when the lists arrive`, async ({ page, core, heldAnswers }) => {
      const hold = heldAnswers.hold('/api/settings/rental_moto_rates');
      await page.reload();
      await openMode(page, 'VENTE LOCATION');
      await hold.arrived;
      await page.getByRole('button', { name: chosen }).click();
      await page.getByRole('button', { name: '+ Nouveau Dossier' }).click();
      const form = page.getByTestId('dialog-dossierForm');
      await form.locator('select').selectOption({ label: 'RAKOTO Jean' });
      await formField(form, 'Marque et modèle').fill('Honda Wave');

      hold.release();
      await expect(page.getByRole('button', { name: '12.000 Ar / j' })).toHaveCount(0);
      await expect(pressedRate(page)).toHaveText(chosen, { useInnerText: true });
      await expect(form.locator('select')).toHaveValue(/\d+/);
      await expect(formField(form, 'Marque et modèle')).toHaveValue('Honda Wave');
      await form.getByRole('button', { name: 'Lancer location' }).click();
      await expect(form).toHaveCount(0);

      const [dossier] = await storedDossiers(core);
      expect({ name: dossier.name, brand: dossier.brand, daily_rate: Number(dossier.daily_rate) }).toEqual({
        name: 'RAKOTO Jean',
        brand: 'Honda Wave',
        daily_rate: Number(chosen.replace(/\D/g, '')),
      });
    });
  }

  test('a dossier opened for editing keeps its client, its rate and the typed change when the lists arrive', async ({ page, core, heldAnswers }) => {
    const clientId = await createClient(core, { nom: 'RASOA', prenoms: 'Vola', rental_type: 'moto' });
    await createDossier(core, { name: 'RASOA Vola', client_id: clientId, brand: 'Yamaha', daily_rate: 10000, start_date: '2024-05-01' });
    const hold = heldAnswers.hold('/api/settings/rental_moto_rates');
    await page.reload();
    await openMode(page, 'VENTE LOCATION');
    await hold.arrived;
    // The page still shows its starting lists: the dossier's rate is offered there too.
    await page.getByRole('button', { name: '10.000 Ar / j' }).click();
    await page.locator('tr[data-dossier-id]', { hasText: 'RASOA' }).getByRole('button', { name: 'Modifier', exact: true }).click();
    const gate = page.getByTestId('dialog-passwordGate');
    await formField(gate, 'Mot de passe Action').fill(initialPin());
    await gate.getByRole('button', { name: 'Valider' }).click();
    const form = page.getByTestId('dialog-dossierForm');
    await expect(form.locator('h2')).toHaveText(/^Modifier dossier — /);
    await formField(form, 'Marque et modèle').fill('Yamaha Crypton');

    hold.release();
    await expect(page.getByRole('button', { name: '12.000 Ar / j' })).toHaveCount(0);
    await expect(form.locator('select')).toHaveValue(String(clientId));
    await expect(formField(form, 'Marque et modèle')).toHaveValue('Yamaha Crypton');
    await form.getByRole('button', { name: 'Mettre à jour' }).click();
    await expect(form).toHaveCount(0);

    const [dossier] = await storedDossiers(core);
    expect({ client_id: Number(dossier.client_id), brand: dossier.brand, daily_rate: Number(dossier.daily_rate) }).toEqual({
      client_id: clientId,
      brand: 'Yamaha Crypton',
      daily_rate: 10000,
    });
  });
});
