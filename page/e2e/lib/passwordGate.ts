import { expect, type Page } from '@playwright/test';
import { initialPin } from './initialPin';

/** The action password gate, whichever action it guards. */
export const passwordGate = (page: Page) => page.getByTestId('dialog-passwordGate');

/** Types the action password (the initial PIN unless told) into the open gate, validates it and waits for the gate to close. */
export async function passActionGate(page: Page, password: string = initialPin()): Promise<void> {
  const gate = passwordGate(page);
  await gate.getByLabel('Mot de passe Action').fill(password);
  await gate.getByRole('button', { name: 'Valider' }).click();
  await expect(gate).toHaveCount(0);
}

/**
 * Types a wrong action password into the open gate titled `title`: the refusal is told, the gate keeps
 * what was typed; then the gate is closed with "Annuler" and nothing else is asked.
 */
export async function refuseActionGate(page: Page, title: string): Promise<void> {
  const gate = passwordGate(page);
  const wrong = `${initialPin()}9`;
  await expect(gate.getByRole('heading')).toHaveText(title);
  await gate.getByLabel('Mot de passe Action').fill(wrong);
  await gate.getByRole('button', { name: 'Valider' }).click();
  const message = page.getByTestId('message-dialog');
  await expect(message.locator('p')).toHaveText('Mot de passe incorrect.');
  await message.getByRole('button', { name: 'OK', exact: true }).click();
  await expect(message).toHaveCount(0);
  await expect(gate.getByLabel('Mot de passe Action')).toHaveValue(wrong);
  await gate.getByRole('button', { name: 'Annuler', exact: true }).click();
  await expect(gate).toHaveCount(0);
  await expect(message).toHaveCount(0);
}

/** Presses a guarded action of the dossier row showing `name` and passes its gate with the initial PIN. */
export async function throughGate(page: Page, name: string, button: 'Modifier' | 'Supprimer' | 'Annuler') {
  await page.locator('tr[data-dossier-id]', { hasText: name }).getByRole('button', { name: button, exact: true }).click();
  await passActionGate(page);
}
