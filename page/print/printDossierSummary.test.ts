import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { Client, Dossier } from '../calc/records';
import { emptyAgencyIdentity } from '../modes/agencyIdentity';
import type { WindowOpener } from './summaryWindow';

const requestJson = vi.fn();
vi.mock('../bridge/readJson', () => ({ requestJson: (...args: unknown[]) => requestJson(...args) }));
const { printDossierSummary } = await import('./printDossierSummary');

const DOSSIER: Dossier = { id: 7, client_id: '3' as unknown as number, name: 'Rabe', brand: 'Honda', start_date: '2024-05-06', end_date: '', is_completed: 1 };
const CLIENTS: Client[] = [
  { id: 2, nom: 'AUTRE', cin: '999' },
  { id: 3, nom: 'RABE', cin: '101234567890', phone: '034 11 222 33', address: 'Antsirabe' },
];

/** An opener that keeps what would have been written into the new window. */
function recordingOpener() {
  const written: string[] = [];
  const messages: string[] = [];
  const opens: number[] = [];
  const document = {
    open() {},
    write: (text: string) => written.push(text),
    close() {},
    querySelector: () => ({ sheet: {} }),
    getElementById: () => ({ addEventListener() {} }),
  };
  const opener: WindowOpener = {
    open: () => {
      opens.push(1);
      return { closed: false, print() {}, document } as unknown as Window;
    },
    showMessage: (text) => messages.push(text),
    later() {},
  };
  return { opener, written, messages, opens };
}

const request = { dossier: DOSSIER, clients: CLIENTS, agency: { ...emptyAgencyIdentity(), raison_sociale: 'VORA' }, modeTitle: 'LOCATION SIMPLE A PAYER UNE SEULE FOIS' };

describe('printing a dossier summary', () => {
  beforeEach(() => {
    requestJson.mockReset();
  });

  it('reads the dossier’s movements, finds its client by number and writes the summary', async () => {
    requestJson.mockResolvedValue({ ok: true, status: 200, data: [{ id: 1, rental_id: 7, movement_date: '2024-05-06', type: 'versement', amount: 1000 }] });
    const { opener, written, messages } = recordingOpener();
    await printDossierSummary(request, opener);
    expect(requestJson).toHaveBeenCalledWith('/native/rental-movements?rental_id=7');
    expect(messages).toEqual([]);
    expect(written).toHaveLength(1);
    expect(written[0]).toContain('<b>Client</b><br>Rabe<br>CIN : 101234567890<br>Téléphone : 034 11 222 33<br>Adresse : Antsirabe');
    expect(written[0]).toContain('Type : LOCATION SIMPLE A PAYER UNE SEULE FOIS');
    expect(written[0]).toContain('Total versé : 1.000 Ar');
    expect(written[0]).toContain('Statut : CLÔTURÉ');
  });

  it.each([
    ['an error answer', () => requestJson.mockResolvedValue({ ok: false, status: 500, data: { error: 'base verrouillée' } })],
    ['an answer that is not a list', () => requestJson.mockResolvedValue({ ok: true, status: 200, data: { ids: [] } })],
    ['a failed call', () => requestJson.mockRejectedValue(new Error('pont fermé'))],
  ])('opens no window after %s to the movement read, and says so', async (_case, answer) => {
    answer();
    const { opener, messages, opens } = recordingOpener();
    const consoleError = vi.spyOn(console, 'error').mockImplementation(() => {});
    await printDossierSummary(request, opener);
    consoleError.mockRestore();
    expect(opens).toEqual([]);
    expect(messages).toEqual(['Impossible de lire l’historique du dossier : le résumé n’a pas été ouvert.']);
  });
});
