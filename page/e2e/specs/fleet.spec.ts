import type { Locator, Page } from '@playwright/test';
import { expect, test } from '../fixtures';
import type { CoreProcess } from '../lib/coreProcess.mjs';
import { createClient, writeSetting } from '../lib/fixtures.mjs';
import { initialPin } from '../lib/initialPin';
import { printedFrom, watchPrintedWindows } from '../lib/printedWindows';
import { openMode } from '../lib/screen.mjs';

// The suite's clock: Wednesday 15 May 2024.

const field = (scope: Locator, caption: string) => scope.locator('label', { hasText: caption }).locator('input');
const choice = (scope: Locator, caption: string) => scope.locator('label', { hasText: caption }).locator('select');

async function reloadHome(page: Page) {
  await page.reload();
  await page.locator('.home-app').waitFor();
}

async function openFleet(page: Page): Promise<Locator> {
  await page.getByRole('button', { name: 'Parc', exact: true }).click();
  const register = page.getByTestId('dialog-fleet');
  await expect(register.locator('h2').first()).toHaveText('Parc des véhicules');
  return register;
}

async function closeDialog(dialog: Locator) {
  await dialog.getByRole('button', { name: 'Fermer' }).first().click();
  await expect(dialog).toHaveCount(0);
}

async function answerMessage(page: Page, button: 'OK' | 'Annuler' = 'OK') {
  const message = page.getByTestId('message-dialog');
  const text = await message.locator('p').innerText();
  await message.getByRole('button', { name: button, exact: true }).click();
  await expect(message.locator('p:not(.dialog-closing *)').filter({ hasText: text })).toHaveCount(0);
}

type StoredVehicle = Record<string, unknown> & { id: number; status: string };

async function storedVehicles(core: CoreProcess): Promise<StoredVehicle[]> {
  return (await core.call('GET', '/api/vehicles')).body as StoredVehicle[];
}

test('a motorbike registered with its insurance and a service, rented, paid off and handed over with its attestation', async ({ page, core }) => {
  for (const [key, value] of [['agency_raison_sociale', 'VORA LOCATION'], ['agency_adresse', 'Lot IVG 12 Antananarivo'], ['agency_telephone', '034 00 000 00']]) {
    await writeSetting(core, key, value);
  }
  await createClient(core, { nom: 'RAKOTO', prenoms: 'Jean', cin: '101234567890', cin_date: '2015-03-02', cin_place: 'Antsirabe', address: 'Lot II A 45 Antsirabe' });
  await reloadHome(page);
  await expect(page.getByTestId('paper-alert-line')).toHaveCount(0);

  // The register, from the home screen: a new motorbike.
  let register = await openFleet(page);
  await expect(register.getByText('Aucun véhicule enregistré dans le parc.')).toBeVisible();
  await register.getByRole('button', { name: 'Ajouter un véhicule' }).click();
  const form = page.getByTestId('dialog-vehicleForm');
  await expect(choice(form, 'Onglet')).toHaveValue('moto');
  await field(form, 'Modèle').fill('Honda CG 125');
  await field(form, 'Immatriculation').fill('1234 TBA');
  await field(form, 'Numéro de châssis').fill('ME4JC1234');
  await field(form, 'Numéro de moteur').fill('JC12E-998');
  await field(form, 'Couleur').fill('Rouge');
  await form.getByRole('button', { name: 'Ajouter', exact: true }).click();
  await expect(form).toHaveCount(0);
  const row = register.locator('tr[data-vehicle-id]');
  await expect(row.locator('td')).toHaveText(['Honda CG 125', '1234 TBA', 'Disponible', '—', '0 Ar']);

  // A second vehicle with the same plate written otherwise is refused.
  await register.getByRole('button', { name: 'Ajouter un véhicule' }).click();
  await field(form, 'Modèle').fill('Yamaha');
  await field(form, 'Immatriculation').fill('1234-tba');
  await form.getByRole('button', { name: 'Ajouter', exact: true }).click();
  await expect(page.getByTestId('message-dialog').locator('p')).toHaveText('Un véhicule porte déjà l’immatriculation 1234 TBA.');
  await answerMessage(page);
  await closeDialog(form);

  // Its insurance, ending in 15 days, and an oil change.
  await row.getByRole('button', { name: 'Honda CG 125' }).click();
  const detail = register.getByTestId('vehicle-detail');
  const papers = detail.getByTestId('vehicle-papers');
  await choice(papers, 'Type de papier').selectOption({ label: 'Assurance' });
  await field(papers, 'Numéro').fill('ARO-2024-77');
  await field(papers, 'Valable du').fill('2023-05-31');
  await field(papers, 'Valable jusqu’au').fill('2024-05-30');
  await papers.getByRole('button', { name: 'Ajouter le papier' }).click();
  await expect(papers.locator('li')).toHaveText(['Assurance n° ARO-2024-77 — du 31/05/2023 au 30/05/2024']);
  const services = detail.getByTestId('vehicle-services');
  await field(services, 'Date de l’entretien').fill('2024-05-14');
  await field(services, 'Coût').fill('15000');
  await field(services, 'Compteur').fill('1200');
  await field(services, 'Garage').fill('Garage Zafy');
  await services.getByRole('button', { name: 'Ajouter l’entretien' }).click();
  await expect(services.locator('li')).toHaveText(['14/05/2024 — Vidange — 15.000 Ar — 1200 km — Garage Zafy']);
  await expect(services.getByTestId('services-total')).toHaveText('15.000 Ar');
  // A reading below it on a later day is refused with the last reading.
  await field(services, 'Date de l’entretien').fill('2024-05-15');
  await choice(services, 'Type d’entretien').selectOption({ label: 'Pneus' });
  await field(services, 'Compteur').fill('1100');
  await services.getByRole('button', { name: 'Ajouter l’entretien' }).click();
  await expect(page.getByTestId('message-dialog').locator('p')).toHaveText('Le compteur ne peut pas descendre : dernier relevé 1200 km le 14/05/2024.');
  await answerMessage(page);
  await expect(services.locator('li')).toHaveCount(1);
  await closeDialog(register);

  // The home screen tells of the insurance to renew, and opens the register on it.
  await page.getByTestId('paper-alert-line').click();
  register = page.getByTestId('dialog-fleet');
  await expect(register.getByTestId('fleet-alerts').locator('li')).toHaveText(['Honda CG 125 1234 TBA — Assurance jusqu’au 30/05/2024 (expire dans 15 jours)']);
  await expect(register.locator('tr[data-vehicle-id] td').nth(3)).toHaveText('Assurance — 30/05/2024');
  await closeDialog(register);
  await expect(page.getByTestId('paper-alert-line')).toHaveText('1 papier de véhicule à renouveler');

  // A sale-rental opened on it from the dossier form: 3 days at 8.000 Ar from Monday 13 May.
  await openMode(page, 'VENTE LOCATION');
  await page.getByRole('button', { name: '8.000 Ar / j' }).click();
  await page.getByRole('button', { name: '+ Nouveau Dossier' }).click();
  const dossierForm = page.getByTestId('dialog-dossierForm');
  await dossierForm.locator('#dossier-client').selectOption({ label: 'RAKOTO Jean' });
  await expect(dossierForm.getByTestId('vehicle-choice').locator('option')).toHaveText(['Aucun (saisie libre)', 'Honda CG 125 1234 TBA']);
  await dossierForm.getByTestId('vehicle-choice').selectOption({ label: 'Honda CG 125 1234 TBA' });
  await expect(field(dossierForm, 'Marque et modèle')).toHaveValue('Honda CG 125 1234 TBA');
  await field(dossierForm, 'Date de début').fill('2024-05-13');
  await field(dossierForm, 'Délai de vie en jours hors dimanche').fill('3');
  await dossierForm.getByRole('button', { name: 'Lancer location' }).click();
  await expect(dossierForm).toHaveCount(0);
  const [vehicle] = await storedVehicles(core);
  const dossiers = (await core.call('GET', '/api/rentals')).body as { id: number; vehicle_id: number | null }[];
  expect(dossiers.map((dossier) => dossier.vehicle_id)).toEqual([vehicle.id]);

  register = await openFleet(page);
  await expect(register.locator('tr[data-vehicle-id] td').nth(2)).toHaveText('En location : RAKOTO Jean');
  await closeDialog(register);
  // Held by the dossier, the vehicle is no longer offered to another one.
  await page.getByRole('button', { name: '+ Nouveau Dossier' }).click();
  await expect(dossierForm.getByTestId('vehicle-choice')).toHaveCount(0);
  await dossierForm.getByRole('button', { name: 'Annuler', exact: true }).click();

  // The last payment closes the dossier and hands the vehicle over.
  const row24 = page.locator('tr[data-dossier-id]', { hasText: 'RAKOTO JEAN' });
  await row24.getByRole('button', { name: 'Versement' }).click();
  const paymentDialog = page.getByTestId('dialog-payment');
  await field(paymentDialog, 'Montant versé').fill('24000');
  await paymentDialog.getByRole('button', { name: 'Valider versement' }).click();
  await answerMessage(page);
  await expect.poll(async () => (await storedVehicles(core))[0].status).toBe('cede');
  expect((await storedVehicles(core))[0]).toMatchObject({ ceded_date: '2024-05-15', ceded_rental_id: dossiers[0].id });

  register = await openFleet(page);
  await expect(register.locator('tr[data-vehicle-id] td').nth(2)).toHaveText('Cédé le 15/05/2024 à RAKOTO Jean');
  await expect(register.getByTestId('fleet-alerts')).toHaveCount(0);
  await closeDialog(register);

  // The attestation, from the closed contracts.
  await page.getByRole('button', { name: 'Clôturés' }).click();
  const closed = page.getByTestId('closed-panel');
  await watchPrintedWindows(page);
  const popup = await printedFrom(page, () => closed.getByRole('button', { name: 'Attestation de cession' }).click());
  await expect(popup).toHaveTitle('Attestation de cession');
  await expect(popup.locator('h1')).toHaveText('ATTESTATION DE CESSION');
  await expect(popup.locator('.box')).toHaveText(
    [
      'L’agence VORA LOCATION Téléphone : 034 00 000 00 · Email : — Adresse : Lot IVG 12 Antananarivo NIF : — · STAT : —',
      'Le client Nom : RAKOTO Jean CIN : 101234567890 du 02/03/2015 à Antsirabe Adresse : Lot II A 45 Antsirabe',
      'Le véhicule Modèle : Honda CG 125 Immatriculation : 1234 TBA Numéro de châssis : ME4JC1234 Numéro de moteur : JC12E-998 Couleur : Rouge',
      'Le contrat Date de début : 13/05/2024 Date de fin : 16/05/2024 Jours du contrat : 3 Tarif journalier : 8.000 Ar Total versé : 24.000 Ar Date de clôture : 15/05/2024',
    ],
    { useInnerText: true },
  );
  await expect(popup.locator('.statement')).toHaveText(
    'L’agence VORA LOCATION atteste que RAKOTO Jean, ayant réglé l’intégralité de son contrat de location-vente le 15/05/2024, devient propriétaire du véhicule désigné ci-dessous, qui lui est remis ce jour avec ses papiers.',
  );
  await expect(popup.locator('.signature')).toHaveText(['Le client', "Pour l'agence"]);
});

test('deleting a vehicle, a paper or a service asks the action password, and a held vehicle stays', async ({ page, core }) => {
  const vehicle = (await core.call('POST', '/api/vehicles', { label: 'Yamaha Crypton', plate: '5678 TBB' })).body as { id: number };
  await core.call('POST', `/api/vehicles/${vehicle.id}/papers`, { kind: 'visite_technique', valid_until: '2024-05-01' });
  await reloadHome(page);
  await expect(page.getByTestId('paper-alert-line')).toHaveText('1 papier de véhicule à renouveler');
  const register = await openFleet(page);
  await register.getByTestId('fleet-tab-moto').getByRole('button', { name: 'Yamaha Crypton' }).click();
  const detail = register.getByTestId('vehicle-detail');
  const gate = page.getByTestId('dialog-passwordGate');

  await detail.getByTestId('vehicle-papers').getByRole('button', { name: 'Supprimer le papier' }).click();
  await field(gate, 'Mot de passe Action').fill('0000-faux');
  await gate.getByRole('button', { name: 'Valider' }).click();
  await expect(page.getByTestId('message-dialog').locator('p')).toHaveText('Mot de passe incorrect.');
  await answerMessage(page);
  await field(gate, 'Mot de passe Action').fill(initialPin());
  await gate.getByRole('button', { name: 'Valider' }).click();
  await expect(page.getByTestId('message-dialog').locator('p')).toHaveText('Supprimer ce papier du véhicule ?');
  await answerMessage(page);
  await expect(detail.getByTestId('vehicle-papers').locator('li')).toHaveCount(0);
  expect((await core.call('GET', `/api/vehicles/${vehicle.id}/papers`)).body).toEqual([]);

  // Held by an open dossier, the vehicle is not deleted: the core's reason is told.
  await core.call('POST', '/api/rentals', { name: 'RABE Paul', brand: 'Yamaha Crypton 5678 TBB', daily_rate: 8000, type: 'moto', start_date: '2024-05-13', end_date: '2024-06-13', vehicle_id: vehicle.id });
  await detail.getByRole('button', { name: 'Supprimer', exact: true }).click();
  await field(gate, 'Mot de passe Action').fill(initialPin());
  await gate.getByRole('button', { name: 'Valider' }).click();
  await answerMessage(page);
  await expect(page.getByTestId('message-dialog').locator('p')).toHaveText('Ce véhicule est lié au dossier en cours de RABE Paul.');
  await answerMessage(page);
  expect(await storedVehicles(core)).toHaveLength(1);
  await closeDialog(register);
  await expect(page.getByTestId('paper-alert-line')).toHaveCount(0);
});
