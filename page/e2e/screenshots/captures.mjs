import { join } from 'node:path';
import { goHome, openMode } from '../lib/screen.mjs';
import { SAMPLE_PIN } from './seed.mjs';

/** @typedef {import('@playwright/test').Page} Page */

/** The modes, each with the client whose card is opened in the viewer (the sale one has an attachment). */
const MODES = [
  { key: 'sale', title: 'VENTE LOCATION', client: 'RASOA' },
  { key: 'daily', title: 'LOCATION JOURNALIERE SIMPLE', client: 'HERY' },
  { key: 'onetime', title: 'LOCATION SIMPLE A PAYER UNE SEULE FOIS', client: 'MIORA' },
];

/**
 * Takes the captures one after another on one page, writing `<name>.png` into `folder`.
 */
export class Photographer {
  /**
   * @param {Page} page
   * @param {string} folder
   */
  constructor(page, folder) {
    this.page = page;
    this.folder = folder;
    /** @type {string[]} */
    this.taken = [];
  }

  /** @param {string} name @param {Page} [target] */
  async shot(name, target = this.page, fullPage = false) {
    // Dialogs fade and grow in: the capture waits until every animation has ended.
    await target.waitForFunction(() => document.getAnimations().every((animation) => animation.playState !== 'running'));
    await target.screenshot({ path: join(this.folder, `${name}.png`), fullPage });
    this.taken.push(name);
  }

  dialog(testId) {
    return this.page.getByTestId(testId);
  }

  /** Closes a dialog with one of its buttons and waits until it has faded out. */
  async closeDialog(testId, buttonName) {
    const frame = this.dialog(testId);
    await frame.getByRole('button', { name: buttonName, exact: true }).last().click();
    await frame.waitFor({ state: 'detached' });
  }

  /** Answers the message dialog and waits until it is gone. */
  async answerMessage(buttonName) {
    await this.closeDialog('message-dialog', buttonName);
  }

  firstRow() {
    return this.page.locator('[data-testid="dossier-table"] tr[data-dossier-id]').first();
  }

  /** @param {string} name */
  rowOf(name) {
    return this.page.locator('[data-testid="dossier-table"] tr[data-dossier-id]', { hasText: name });
  }

  /** Opens the password gate from a row button and types `pin` into it. */
  async throughGate(rowButton, pin) {
    await rowButton.click();
    const gate = this.dialog('dialog-passwordGate');
    await gate.getByLabel('Mot de passe Action').fill(pin);
    await gate.getByRole('button', { name: 'Valider' }).click();
  }

  async home() {
    await this.shot('home');
    await this.settings('home');
  }

  /** The settings dialog, at its top and scrolled to its end. */
  async settings(key) {
    await this.page.getByRole('button', { name: 'Paramètres' }).click();
    const frame = this.dialog('dialog-settings');
    await frame.waitFor();
    await this.shot(`${key}-settings`);
    await frame.getByRole('dialog').evaluate((panel) => panel.scrollTo(0, panel.scrollHeight));
    await this.shot(`${key}-settings-end`);
    await this.closeDialog('dialog-settings', 'Fermer');
  }

  /** The mode screen, then every dialog drawn in its theme. */
  async mode({ key, title, client }) {
    await openMode(this.page, title);
    if (key === 'sale') await this.page.getByRole('button', { name: '8.000 Ar / j' }).click();
    await this.firstRow().waitFor();
    await this.shot(key);
    if (key === 'sale') await this.customTab();
    await this.dossierForm(key);
    await this.payment(key);
    await this.gateAndMessage(key);
    await this.confirmations(key);
    await this.panels(key);
    await this.clientDialogs(key, client);
    await this.settings(key);
    if (key === 'sale') await this.summary();
    await goHome(this.page);
  }

  async customTab() {
    await this.page.getByRole('button', { name: 'TUK TUK' }).click();
    await this.firstRow().waitFor();
    await this.shot('sale-custom-tab');
    await this.page.getByRole('button', { name: 'MOTO' }).click();
    await this.page.getByRole('button', { name: '8.000 Ar / j' }).click();
  }

  async dossierForm(key) {
    await this.page.getByRole('button', { name: '+ Nouveau Dossier' }).click();
    const form = this.dialog('dialog-dossierForm');
    await form.waitFor();
    // The daily form shows its repair choices with one of them chosen.
    if (key === 'daily') await form.getByRole('button', { name: 'À rembourser aux versements' }).click();
    await this.shot(`${key}-dossier-form`);
    await this.closeDialog('dialog-dossierForm', 'Annuler');
  }

  async payment(key) {
    await this.firstRow().getByRole('button', { name: 'Versement' }).click();
    await this.dialog('dialog-payment').waitFor();
    await this.shot(`${key}-payment`);
    await this.closeDialog('dialog-payment', 'Annuler');
  }

  /** The gate, then its refusal drawn above it. */
  async gateAndMessage(key) {
    await this.firstRow().getByRole('button', { name: 'Modifier' }).click();
    const gate = this.dialog('dialog-passwordGate');
    await gate.waitFor();
    await this.shot(`${key}-password-gate`);
    await gate.getByLabel('Mot de passe Action').fill('0000');
    await gate.getByRole('button', { name: 'Valider' }).click();
    await this.dialog('message-dialog').waitFor();
    await this.shot(`${key}-message`);
    await this.answerMessage('OK');
    await this.closeDialog('dialog-passwordGate', 'Annuler');
  }

  /** The questions asked before a deletion and before an undo, both answered "Annuler". */
  async confirmations(key) {
    for (const [name, button] of [
      ['confirm-delete', this.firstRow().getByRole('button', { name: 'Supprimer' })],
      ['confirm-undo', this.firstRow().getByRole('button', { name: 'Annuler', exact: true })],
    ]) {
      await this.throughGate(button, SAMPLE_PIN);
      await this.dialog('message-dialog').waitFor();
      await this.dialog('dialog-passwordGate').waitFor({ state: 'detached' });
      await this.shot(`${key}-${name}`);
      await this.answerMessage('Annuler');
    }
  }

  /** The movement history and the closed-contracts panel, each scrolled into view. */
  async panels(key) {
    for (const [name, testId, open, close] of [
      ['history', 'history-panel', 'Historique', 'Masquer'],
      ['closed', 'closed-panel', 'Clôturés', 'Clôturés'],
    ]) {
      await this.page.getByRole('button', { name: open, exact: true }).click();
      const panel = this.page.getByTestId(testId);
      await panel.scrollIntoViewIfNeeded();
      await this.shot(`${key}-${name}`);
      await this.page.getByRole('button', { name: close, exact: true }).click();
      await panel.waitFor({ state: 'detached' });
    }
    await this.page.locator('main').evaluate((main) => main.scrollTo(0, 0));
  }

  async clientDialogs(key, client) {
    await this.page.getByRole('button', { name: 'Ajouter client' }).click();
    await this.dialog('dialog-clientForm').waitFor();
    await this.shot(`${key}-client-form`);
    await this.closeDialog('dialog-clientForm', 'Annuler');
    await this.page.getByTestId('client-card').filter({ hasText: client }).getByTitle('Voir').click();
    await this.dialog('dialog-clientViewer').waitFor();
    await this.shot(`${key}-client-viewer`);
    await this.closeDialog('dialog-clientViewer', 'Fermer');
  }

  /** The printable summary of a dossier with payments, in its own window (its print dialog left out). */
  async summary() {
    await this.page.evaluate(() => {
      const open = window.open.bind(window);
      window.open = (...args) => {
        const opened = open(...args);
        if (opened) opened.print = () => {};
        return opened;
      };
    });
    const [popup] = await Promise.all([this.page.waitForEvent('popup'), this.rowOf('RASOA').getByRole('button', { name: 'PDF' }).click()]);
    await popup.locator('table').first().waitFor();
    await this.shot('summary', popup, true);
    await popup.close();
  }

  async all() {
    await this.home();
    for (const mode of MODES) await this.mode(mode);
  }
}
