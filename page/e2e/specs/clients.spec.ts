import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import type { Locator, Page } from '@playwright/test';
import { expect, test } from '../fixtures';
import type { CoreProcess } from '../lib/coreProcess.mjs';
import { createClient, createDossier } from '../lib/fixtures.mjs';
import { initialPin } from '../lib/initialPin';
import { openMode } from '../lib/screen.mjs';

const FIXTURES = join(dirname(fileURLToPath(import.meta.url)), '..', 'fixtures-data');
const RED = join(FIXTURES, 'piece-rouge.png');
const BLUE = join(FIXTURES, 'piece-bleue.png');
const dataUrlOf = (path: string) => `data:image/png;base64,${readFileSync(path).toString('base64')}`;

const OPEN_DOSSIER_REFUSAL = 'Erreur suppression client : Impossible de supprimer : ce client possède encore un dossier location actif.';
const DELETE_QUESTION = 'Supprimer ce client ? Les dossiers actifs bloqueront la suppression.';

type StoredClient = Record<string, string> & { id: number };

async function storedClients(core: CoreProcess): Promise<StoredClient[]> {
  return (await core.call('GET', '/api/rental-clients')).body as StoredClient[];
}

/** Clients made through the core, then the page reads them. */
async function withClients(page: Page, core: CoreProcess, clients: Record<string, unknown>[]) {
  for (const client of clients) await createClient(core, client);
  await page.reload();
  await page.locator('.home-app').waitFor();
}

const clientForm = (page: Page) => page.getByTestId('dialog-clientForm');
const clientViewer = (page: Page) => page.getByTestId('dialog-clientViewer');
const cards = (page: Page) => page.getByTestId('client-card');
const cardOf = (page: Page, name: string) => cards(page).filter({ hasText: name });
const field = (dialog: Locator, caption: string) => dialog.getByLabel(caption, { exact: true });

async function expectMessage(page: Page, text: string) {
  await expect(page.getByTestId('message-dialog').locator('p')).toHaveText(text);
}

/** Answers the open message or question; done when it is gone or another has taken its place. */
async function answerMessage(page: Page, button: 'OK' | 'Annuler' = 'OK') {
  const message = page.getByTestId('message-dialog');
  const text = await message.locator('p').innerText();
  await message.getByRole('button', { name: button, exact: true }).click();
  await expect(message.locator('p:not(.dialog-closing *)').filter({ hasText: text })).toHaveCount(0);
}

/** The sources of the images drawn in a dialog, and the addresses of its links. */
async function imagesAndLinks(dialog: Locator) {
  return {
    images: await dialog.locator('img').evaluateAll((images) => images.map((image) => image.getAttribute('src'))),
    links: await dialog.locator('a').evaluateAll((links) => links.map((link) => link.getAttribute('href'))),
  };
}

async function tileValues(viewer: Locator): Promise<Record<string, string>> {
  return viewer.getByTestId('client-tiles').locator(':scope > div').evaluateAll((tiles) =>
    Object.fromEntries(tiles.map((tile) => [tile.children[0].textContent ?? '', tile.children[1].textContent ?? ''])),
  );
}

test.describe('client register', () => {
  test('a client typed with attachments, seen in the viewer, then edited from it', async ({ page, core }) => {
    await openMode(page, 'VENTE LOCATION');
    await expect(page.getByTestId('client-cards')).toContainText('Fiches clients — MOTO');
    await expect(page.getByTestId('client-cards')).toContainText('Aucun client enregistré pour cette section.');

    await page.getByRole('button', { name: 'Ajouter client' }).click();
    const form = clientForm(page);
    await expect(form.getByRole('heading')).toHaveText('RENSEIGNEMENT CLIENT LOCATION');
    await expect(form.getByText('MOTO', { exact: true })).toBeVisible();

    await field(form, 'Nom').pressSequentially('dupont');
    await expect(field(form, 'Nom')).toHaveValue('DUPONT');
    await field(form, 'Prénoms').fill('Jean');
    await field(form, 'N° CIN').pressSequentially('ab1c');
    await expect(field(form, 'N° CIN')).toHaveValue('1');
    // Grouped as people type it, the card number keeps its groups; eleven digits are refused.
    await field(form, 'N° CIN').fill('1234 5678 901');
    await expect(field(form, 'N° CIN')).toHaveValue('1234 5678 901');
    await form.getByRole('button', { name: 'Enregistrer client' }).click();
    await expectMessage(page, 'Le N° CIN doit contenir exactement 12 chiffres.');
    await answerMessage(page);
    await expect(field(form, 'Nom')).toHaveValue('DUPONT');
    expect(await storedClients(core)).toEqual([]);

    // As printed on the card: blanks (or dots, hyphens) between groups, nothing past the twelfth digit.
    await field(form, 'N° CIN').fill('');
    await field(form, 'N° CIN').pressSequentially('101 234.567-8901');
    await expect(field(form, 'N° CIN')).toHaveValue('101 234.567-890');
    await field(form, 'Date naissance').fill('1990-02-03');
    await field(form, 'Lieu naissance').fill('Antsirabe');
    await field(form, 'CIN délivré le').fill('2010-06-07');
    await field(form, 'CIN délivré à').fill('Antananarivo');
    await field(form, 'Numéro téléphone').fill('034 00 000 00');
    await field(form, 'Adresse complète').fill(' Lot II A 12 ');
    const chooser = form.locator('input[type="file"]');
    await expect(chooser).toHaveAttribute('accept', 'image/*');
    await chooser.setInputFiles([RED, BLUE]);
    await expect(form.locator('img')).toHaveCount(2);
    // The same image chosen again is added again.
    await chooser.setInputFiles([RED]);
    await expect(form.locator('img')).toHaveCount(3);
    const pieces = [dataUrlOf(RED), dataUrlOf(BLUE), dataUrlOf(RED)];
    expect((await imagesAndLinks(form)).images).toEqual(pieces);

    // Enter in a field saves.
    await field(form, 'Prénoms').press('Enter');
    await expect(form).toHaveCount(0);
    const [stored] = await storedClients(core);
    expect(stored).toMatchObject({
      rental_type: 'moto', nom: 'DUPONT', prenoms: 'Jean', cin: '101234567890', birth_date: '1990-02-03', birth_place: 'Antsirabe',
      cin_date: '2010-06-07', cin_place: 'Antananarivo', duplicata_date: '', phone: '034 00 000 00', address: 'Lot II A 12',
    });
    expect(JSON.parse(stored.pieces_json)).toEqual(pieces);
    await expect(cards(page)).toHaveCount(1);
    await expect(cardOf(page, 'DUPONT Jean')).toContainText('CIN: 101234567890');

    await cardOf(page, 'DUPONT Jean').getByRole('button', { name: 'Voir' }).click();
    const viewer = clientViewer(page);
    await expect(viewer.getByRole('heading', { level: 2 })).toHaveText('DUPONT Jean');
    expect(await tileValues(viewer)).toEqual({
      Nom: 'DUPONT',
      Prénoms: 'Jean',
      'Type location': 'moto',
      'Date et lieu de naissance': '1990-02-03 à Antsirabe',
      CIN: '101234567890 délivré le 2010-06-07 à Antananarivo',
      Duplicata: '— à —',
      'Adresse complète': 'Lot II A 12',
      'Numéro téléphone': '034 00 000 00',
      'Date création fiche': stored.created_at,
    });
    await expect(viewer.getByText('Pièces justificatives')).toBeVisible();
    expect(await imagesAndLinks(viewer)).toEqual({ images: pieces, links: pieces });
    for (const link of await viewer.locator('a').all()) {
      await expect(link).toHaveAttribute('target', '_blank');
      await expect(link).toHaveAttribute('rel', 'noopener noreferrer');
    }

    // The full image opens in a window of its own, cut off from the page.
    const opening = page.waitForEvent('popup');
    await viewer.locator('a').nth(1).click();
    const shown = await opening;
    await expect(shown.locator('img')).toHaveAttribute('src', dataUrlOf(BLUE));
    expect(await shown.evaluate(() => window.opener)).toBeNull();
    await shown.close();

    await viewer.getByRole('button', { name: 'Modifier' }).click();
    await expect(form).toBeVisible();
    await expect(field(form, 'Adresse complète')).toHaveValue('Lot II A 12');
    await expect(field(form, 'CIN délivré le')).toHaveValue('2010-06-07');
    await expect(form.locator('img')).toHaveCount(3);
    // The form opened from the viewer is drawn above it.
    const layer = (dialog: Locator) => dialog.evaluate((element) => Number(getComputedStyle(element).zIndex));
    expect(await layer(form)).toBeGreaterThan(await layer(viewer));
    // An attachment taken out and the form closed: the client keeps it.
    const removeButtons = form.getByRole('button', { name: 'Retirer', exact: true });
    await expect(removeButtons).toHaveCount(3);
    await removeButtons.nth(1).click();
    expect((await imagesAndLinks(form)).images).toEqual([dataUrlOf(RED), dataUrlOf(RED)]);
    await form.getByRole('button', { name: 'Annuler', exact: true }).click();
    await expect(form).toHaveCount(0);
    expect(JSON.parse((await storedClients(core))[0].pieces_json)).toEqual(pieces);
    await viewer.getByRole('button', { name: 'Modifier' }).click();
    await expect(form.locator('img')).toHaveCount(3);
    // Taken out again, it leaves the client when the form is saved.
    await removeButtons.nth(1).click();
    await expect(form.locator('img')).toHaveCount(2);
    await field(form, 'Numéro téléphone').fill('032 11 111 11');
    await field(form, 'Duplicata le').fill('2019-01-02');
    await field(form, 'Duplicata à').fill('Toamasina');
    await form.getByRole('button', { name: 'Enregistrer client' }).click();
    await expect(form).toHaveCount(0);

    const [edited] = await storedClients(core);
    expect(edited).toMatchObject({ id: stored.id, phone: '032 11 111 11', duplicata_date: '2019-01-02', created_at: stored.created_at });
    expect(JSON.parse(edited.pieces_json)).toEqual([dataUrlOf(RED), dataUrlOf(RED)]);
    await expect(viewer).toBeVisible();
    expect(await tileValues(viewer)).toMatchObject({ Duplicata: '2019-01-02 à Toamasina', 'Numéro téléphone': '032 11 111 11' });
  });

  test('names of blanks only are refused, and closing the form sends nothing', async ({ page, core }) => {
    await openMode(page, 'LOCATION JOURNALIERE SIMPLE');
    await page.getByRole('button', { name: 'Ajouter client' }).click();
    const form = clientForm(page);
    await expect(form.getByText('LOCATION JOURNALIÈRE', { exact: true })).toBeVisible();
    await form.getByRole('button', { name: 'Enregistrer client' }).click();
    // The window's own check stops empty names.
    await expect(form.locator('input:invalid')).toHaveCount(2);
    await field(form, 'Nom').fill('   ');
    await field(form, 'Prénoms').fill('Marie');
    await form.getByRole('button', { name: 'Enregistrer client' }).click();
    await expectMessage(page, 'Veuillez saisir le NOM et les PRÉNOMS du client.');
    await answerMessage(page);
    await expect(field(form, 'Prénoms')).toHaveValue('Marie');

    await form.getByRole('button', { name: 'Annuler', exact: true }).click();
    await expect(form).toHaveCount(0);
    expect(await storedClients(core)).toEqual([]);
    await page.getByRole('button', { name: 'Ajouter client' }).click();
    await expect(field(form, 'Prénoms')).toHaveValue('');
  });

  test('a client with an open dossier is kept; once the dossier is gone it is deleted and the viewer closes', async ({ page, core }) => {
    await withClients(page, core, [{ nom: 'RABE', prenoms: 'Paul', cin: '' }, { nom: 'SOA', prenoms: 'Lina' }]);
    const [soa, rabe] = await storedClients(core);
    const dossier = await createDossier(core, { client_id: rabe.id, name: 'RABE Paul' });
    await openMode(page, 'VENTE LOCATION');
    await expect(cardOf(page, 'RABE Paul')).toContainText('CIN: —');

    const bin = cardOf(page, 'RABE Paul').getByRole('button', { name: 'Supprimer client' });
    await bin.click();
    await expectMessage(page, DELETE_QUESTION);
    await answerMessage(page, 'Annuler');
    await bin.click();
    await answerMessage(page, 'OK');
    await expectMessage(page, OPEN_DOSSIER_REFUSAL);
    await answerMessage(page);
    expect((await storedClients(core)).map((client) => client.id)).toEqual([soa.id, rabe.id]);
    await expect(cards(page)).toHaveCount(2);

    expect((await core.call('DELETE', `/api/rentals/${dossier}`)).status).toBe(200);
    await cardOf(page, 'RABE Paul').getByRole('button', { name: 'Voir' }).click();
    const viewer = clientViewer(page);
    await viewer.getByRole('button', { name: 'Supprimer client' }).click();
    await expectMessage(page, DELETE_QUESTION);
    await answerMessage(page, 'OK');
    await expect(viewer).toHaveCount(0);
    await expect(cards(page)).toHaveText([/SOA Lina/]);
    expect((await storedClients(core)).map((client) => client.id)).toEqual([soa.id]);
  });

  test('attachments that are not raster images are neither drawn nor linked', async ({ page, core }) => {
    const png = dataUrlOf(RED);
    const svg = `data:image/svg+xml;base64,${Buffer.from('<svg xmlns="http://www.w3.org/2000/svg" onload="alert(1)"/>').toString('base64')}`;
    await withClients(page, core, [
      { nom: 'PIEGE', prenoms: 'Lien', pieces_json: JSON.stringify(['javascript:alert(1)', 'http://example.com/cin.png', png, svg, 'data:text/html;base64,PHNjcmlwdD4=']) },
      { nom: 'OBJET', prenoms: 'Seul', pieces_json: JSON.stringify({ 0: png }) },
    ]);
    await openMode(page, 'VENTE LOCATION');

    await cardOf(page, 'PIEGE Lien').getByRole('button', { name: 'Voir' }).click();
    const viewer = clientViewer(page);
    await expect(viewer.getByRole('heading', { level: 2 })).toHaveText('PIEGE Lien');
    expect(await imagesAndLinks(viewer)).toEqual({ images: [png], links: [png] });
    await viewer.getByRole('button', { name: 'Modifier' }).click();
    await expect(clientForm(page).locator('img')).toHaveCount(1);
    expect((await imagesAndLinks(clientForm(page))).images).toEqual([png]);
    await clientForm(page).getByRole('button', { name: 'Annuler', exact: true }).click();
    await viewer.getByRole('button', { name: 'Fermer' }).click();
    await expect(viewer).toHaveCount(0);

    // pieces_json that is not an array: no thumbnail, and an edit starts without attachment.
    await cardOf(page, 'OBJET Seul').getByRole('button', { name: 'Voir' }).click();
    await expect(viewer.getByRole('heading', { level: 2 })).toHaveText('OBJET Seul');
    expect(await imagesAndLinks(viewer)).toEqual({ images: [], links: [] });
    await viewer.getByRole('button', { name: 'Modifier' }).click();
    await clientForm(page).getByRole('button', { name: 'Enregistrer client' }).click();
    await expect(clientForm(page)).toHaveCount(0);
    expect((await storedClients(core)).find((client) => client.nom === 'OBJET')?.pieces_json).toBe('[]');
  });

  test('six cards at most, searched by full name as typed, per vehicle tab', async ({ page, core }) => {
    const moto = ['A', 'B', 'C', 'D', 'E', 'F'].map((letter) => ({ nom: `NOM${letter}`, prenoms: 'Paul', rental_type: 'moto' }));
    await withClients(page, core, [{ nom: 'DUPONT', prenoms: 'Jean', rental_type: 'moto' }, ...moto, { nom: 'VELO', prenoms: 'Marie', rental_type: 'bicyclette' }]);
    await openMode(page, 'VENTE LOCATION');
    // Newest first: the six last made.
    await expect(cards(page).locator('div.truncate')).toHaveText(['NOMF Paul', 'NOME Paul', 'NOMD Paul', 'NOMC Paul', 'NOMB Paul', 'NOMA Paul']);

    const search = page.getByPlaceholder('Recherche client par nom ou prénom...');
    for (const [text, shown] of [['jean', 1], ['jean ', 0], [' jean', 1], ['   ', 6], ['personne', 0]] as const) {
      await search.fill(text);
      await expect(cards(page)).toHaveCount(shown);
    }
    await expect(page.getByText('Aucun client enregistré pour cette section.')).toHaveCount(0);
    await search.fill('jean');
    await page.getByRole('button', { name: 'BICYCLETTE' }).click();
    await expect(search).toHaveValue('jean');
    await search.fill('');
    await expect(cards(page)).toHaveText([/VELO Marie/]);
  });

  test('the viewer asked for a client that is not in the list tells so and opens nothing', async ({ page, core }) => {
    await createDossier(core, { client_id: 99, name: 'ANCIEN Client' });
    await withClients(page, core, [{ nom: 'RABE', prenoms: 'Paul' }]);
    await openMode(page, 'VENTE LOCATION');
    await page.getByRole('button', { name: 'Tous les versements' }).click();
    await page.locator('tr[data-dossier-id]', { hasText: 'ANCIEN' }).getByRole('button', { name: 'Modifier', exact: true }).click();
    const gate = page.getByTestId('dialog-passwordGate');
    await gate.getByLabel('Mot de passe Action').fill(initialPin());
    await gate.getByRole('button', { name: 'Valider' }).click();
    const dossierForm = page.getByTestId('dialog-dossierForm');
    await dossierForm.getByRole('button', { name: 'Voir le client' }).click();
    await expectMessage(page, 'Aucun renseignement client trouvé.');
    await answerMessage(page);
    await expect(clientViewer(page)).toHaveCount(0);
    await expect(dossierForm).toBeVisible();
  });

  test('the dossier form’s eye button with no client chosen tells so', async ({ page, core }) => {
    await withClients(page, core, [{ nom: 'RABE', prenoms: 'Paul' }]);
    await openMode(page, 'VENTE LOCATION');
    await page.getByRole('button', { name: '+ Nouveau Dossier' }).click();
    const dossierForm = page.getByTestId('dialog-dossierForm');
    await dossierForm.getByRole('button', { name: 'Voir le client' }).click();
    await expectMessage(page, 'Aucun renseignement client trouvé.');
    await answerMessage(page);
    await expect(clientViewer(page)).toHaveCount(0);
  });
});
