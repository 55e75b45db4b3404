import { expect, type Page } from '@playwright/test';
import { initialPin } from './initialPin';

/** Presses a guarded action of the dossier row showing `name` and gives the build's initial PIN to its gate. */
export async function throughGate(page: Page, name: string, button: 'Modifier' | 'Supprimer' | 'Annuler') {
  await page.locator('tr[data-dossier-id]', { hasText: name }).getByRole('button', { name: button, exact: true }).click();
  const gate = page.getByTestId('dialog-passwordGate');
  await gate.locator('label', { hasText: 'Mot de passe Action' }).locator('input').fill(initialPin());
  await gate.getByRole('button', { name: 'Valider' }).click();
  await expect(gate).toHaveCount(0);
}
