import type { Locator, Page } from '@playwright/test';
import { expect, test } from '../fixtures';
import type { CoreProcess } from '../lib/coreProcess.mjs';
import { createClient } from '../lib/fixtures.mjs';
import { openMode } from '../lib/screen.mjs';

/**
 * Identity photographs as phones take them (4,000 × 3,000 pixels): kept at
 * 1,600 pixels when attached, never carried by the lists, read for one client
 * where they are shown, and shrunk in a store that holds them at full size.
 */

type StoredClient = Record<string, string> & { id: number };

/** A JPEG of that size drawn by the browser, with noise so that it weighs what a photograph weighs. */
async function photoOf(page: Page, width: number, height: number): Promise<string> {
  return page.evaluate(
    ([w, h]) => {
      const canvas = document.createElement('canvas');
      canvas.width = w;
      canvas.height = h;
      const context = canvas.getContext('2d')!;
      const pixels = context.createImageData(w, h);
      let seed = 7;
      for (let i = 0; i < pixels.data.length; i += 4) {
        seed = (seed * 1103515245 + 12345) & 0x7fffffff;
        pixels.data[i] = (i / 4) % w / 16 + (seed & 63);
        pixels.data[i + 1] = (seed >> 8) & 255;
        pixels.data[i + 2] = 128;
        pixels.data[i + 3] = 255;
      }
      context.putImageData(pixels, 0, 0);
      return canvas.toDataURL('image/jpeg', 0.92);
    },
    [width, height],
  );
}

/** The pixel size of a data URL image, decoded by the page. */
async function pixelSize(page: Page, url: string): Promise<{ width: number; height: number }> {
  return page.evaluate(async (source) => {
    const image = new Image();
    image.src = source;
    await image.decode();
    return { width: image.naturalWidth, height: image.naturalHeight };
  }, url);
}

const fileOf = (url: string, name: string) => {
  const [head, data] = url.split(',');
  return { name, mimeType: head.slice(5, head.indexOf(';')), buffer: Buffer.from(data, 'base64') };
};

async function storedClient(core: CoreProcess, id: number): Promise<StoredClient> {
  const answer = await core.call('GET', `/api/rental-clients/${id}`);
  expect(answer.status).toBe(200);
  return answer.body as StoredClient;
}

const piecesOf = (client: StoredClient) => JSON.parse(client.pieces_json) as string[];
const clientForm = (page: Page) => page.getByTestId('dialog-clientForm');
const clientViewer = (page: Page) => page.getByTestId('dialog-clientViewer');
const cardOf = (page: Page, name: string) => page.getByTestId('client-card').filter({ hasText: name });
const imageSources = (dialog: Locator) => dialog.locator('img').evaluateAll((images) => images.map((image) => image.getAttribute('src')));

async function reopen(page: Page) {
  await page.reload();
  await page.locator('.home-app').waitFor();
  await openMode(page, 'VENTE LOCATION');
}

test('a phone photograph attached is stored at 1,600 pixels as JPEG; a PDF is stored as chosen', async ({ page, core }) => {
  await openMode(page, 'VENTE LOCATION');
  const photo = await photoOf(page, 4000, 3000);
  const pdf = `data:application/pdf;base64,${Buffer.from('%PDF-1.4\n% carte grise\n').toString('base64')}`;
  await page.getByRole('button', { name: 'Ajouter client' }).click();
  const form = clientForm(page);
  await form.getByLabel('Nom', { exact: true }).fill('RABE');
  await form.getByLabel('Prénoms', { exact: true }).fill('Paul');
  await form.getByTestId('attachment-chooser').setInputFiles([fileOf(photo, 'cin-recto.jpg'), fileOf(pdf, 'carte-grise.pdf')]);
  await expect(form.getByTestId('attachments').locator('img')).toHaveCount(1);
  await form.getByRole('button', { name: 'Enregistrer client' }).click();
  await expect(form).toBeHidden();

  const listed = (await core.call('GET', '/api/rental-clients?pieces=count')).body as StoredClient[];
  expect(listed.map((client) => [client.nom, client.pieces_count])).toEqual([['RABE', 2]]);
  const [stored, kept] = piecesOf(await storedClient(core, listed[0].id));
  expect(stored.startsWith('data:image/jpeg;base64,')).toBe(true);
  expect(await pixelSize(page, stored)).toEqual({ width: 1600, height: 1200 });
  expect(stored.length).toBeLessThan(photo.length / 3);
  expect(kept).toBe(pdf);
});

test('the lists carry no photograph; the viewer and the form read them for their one client, and a save keeps them', async ({ page, core, heldAnswers }) => {
  const recto = await photoOf(page, 1200, 800);
  const verso = await photoOf(page, 800, 1200);
  const id = await createClient(core, { nom: 'RAKOTO', prenoms: 'Jean', phone: '034', pieces_json: JSON.stringify([recto, verso]) });
  await createClient(core, { nom: 'SOA', prenoms: 'Lala', pieces_json: '[]' });
  await reopen(page);

  await cardOf(page, 'RAKOTO JEAN').getByRole('button', { name: 'Voir' }).click();
  const viewer = clientViewer(page);
  await expect(viewer.locator('img')).toHaveCount(2);
  expect(await imageSources(viewer)).toEqual([recto, verso]);
  expect(heldAnswers.asked).toContain(`/api/rental-clients/${id}`);
  expect(heldAnswers.asked.filter((path) => path.startsWith('/api/rental-clients') && !path.startsWith('/api/rental-clients/'))).toEqual(
    heldAnswers.asked.filter((path) => path === '/api/rental-clients?pieces=count'),
  );
  await viewer.getByRole('button', { name: 'Fermer' }).click();

  // A save pressed before the client's photographs have arrived waits for them.
  const late = heldAnswers.hold(`/api/rental-clients/${id}`);
  await cardOf(page, 'RAKOTO JEAN').getByRole('button', { name: 'Modifier' }).click();
  await late.arrived;
  const form = clientForm(page);
  await form.getByLabel('Numéro téléphone', { exact: true }).fill('034 11 222 33');
  await form.getByRole('button', { name: 'Enregistrer client' }).click();
  await expect(form).toBeVisible();
  late.release();
  await expect(form).toBeHidden();
  const saved = await storedClient(core, id);
  expect(saved.phone).toBe('034 11 222 33');
  expect(piecesOf(saved)).toEqual([recto, verso]);
});

test('a store of full-size photographs is copied, then shrunk with its progress shown and the space saved told', async ({ page, core, heldAnswers }) => {
  const full = await photoOf(page, 4000, 3000);
  const small = await photoOf(page, 640, 480);
  const big = await createClient(core, { nom: 'RABE', prenoms: 'Paul', pieces_json: JSON.stringify([full, small]) });
  await createClient(core, { nom: 'SOA', prenoms: 'Lala', pieces_json: '[]' });
  await reopen(page);
  await page.locator('header').getByRole('button', { name: 'Paramètres' }).click();
  const settings = page.getByTestId('dialog-settings');
  await settings.getByRole('button', { name: 'Réduire les photos' }).click();
  const message = page.getByTestId('message-dialog');
  await expect(message.locator('p')).toContainText('Une copie de la base est faite d’abord');
  const reading = heldAnswers.hold(`/api/rental-clients/${big}`);
  await message.getByRole('button', { name: 'OK', exact: true }).click();
  await reading.arrived;
  const progress = settings.getByTestId('photo-reduction-progress');
  await expect(progress).toContainText('Réduction des photos : 0 / 1 client');
  await expect(settings.getByRole('button', { name: 'Réduire les photos' })).toBeDisabled();
  const copied = (await core.call('GET', '/api/copies')).body as { copies: { reason: string }[] };
  expect(copied.copies.map((copy) => copy.reason)).toEqual(['avant-reduction']);
  reading.release();

  await expect(message.locator('p')).toContainText(/^Photos réduites : 1 photo de 1 client, [\d,]+ Mo gagnés\. Les photos d’origine restent dans la copie « credits-.*-avant-reduction\.db »\.$/);
  await expect(progress).toBeHidden();
  const [shrunk, kept] = piecesOf(await storedClient(core, big));
  expect(await pixelSize(page, shrunk)).toEqual({ width: 1600, height: 1200 });
  expect(kept).toBe(small);

  const copies = (await core.call('GET', '/api/copies')).body as { copies: { reason: string; counts: { clients: number } }[] };
  expect(copies.copies.map((copy) => [copy.reason, copy.counts.clients])).toEqual([['avant-reduction', 2]]);
});
