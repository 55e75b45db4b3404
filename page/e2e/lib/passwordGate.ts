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
