import { afterEach, describe, expect, it, vi } from 'vitest';
import { requestJson } from '../../bridge/readJson';
import type { Client } from '../../calc/records';
import { currentMessage } from '../messageCenter';
import { blankClientEntry, CIN_INVALID, NAMES_MISSING, type ClientEntry } from './clientEntry';
import { saveClient } from './saveClient';

vi.mock('../../bridge/readJson', async (original) => ({
  ...(await original<typeof import('../../bridge/readJson')>()),
  requestJson: vi.fn(),
}));
const request = vi.mocked(requestJson);

const entry: ClientEntry = { ...blankClientEntry('bicyclette'), nom: 'DUPONT ', prenoms: 'Jean', cin: '101234567890', pieces: ['data:image/png;base64,AA'] };
const stored: Client = { id: 12, rental_type: 'bicyclette', nom: 'DUPONT', prenoms: 'Jean' };
const after = () => ({ closeForm: vi.fn(), reload: vi.fn(async () => {}) });

afterEach(() => {
  while (currentMessage()) currentMessage()!.answer(false);
  request.mockReset();
});

describe('saving a client', () => {
  it.each([
    ['a new client is created', null, '/native/rental-clients', 'POST'],
    ['an edited client is updated under its id', stored, '/native/rental-clients/12', 'PUT'],
  ])('%s, under the tab where it is saved', async (_case, edited, path, method) => {
    request.mockResolvedValue({ ok: true, status: 200, data: { id: 12 } });
    const steps = after();
    expect(await saveClient(edited, entry, 'moto', steps)).toBe(true);
    expect(request).toHaveBeenCalledTimes(1);
    expect(request).toHaveBeenCalledWith(path, method, expect.objectContaining({ rental_type: 'moto', nom: 'DUPONT ', pieces_json: '["data:image/png;base64,AA"]' }));
    expect(steps.closeForm).toHaveBeenCalledTimes(1);
    expect(steps.reload).toHaveBeenCalledTimes(1);
    expect(currentMessage()).toBeNull();
  });

  it.each([
    ['names of blanks only', { prenoms: '  ' }, NAMES_MISSING],
    ['a card number of eleven digits', { cin: '12345678901' }, CIN_INVALID],
  ])('%s: told, nothing sent, the form stays', async (_case, fields, text) => {
    const steps = after();
    expect(await saveClient(null, { ...entry, ...fields }, 'moto', steps)).toBe(false);
    expect(request).not.toHaveBeenCalled();
    expect(steps.closeForm).not.toHaveBeenCalled();
    expect(currentMessage()?.text).toBe(text);
  });

  it.each([
    ['refused with a reason', () => request.mockResolvedValue({ ok: false, status: 400, data: { error: 'Nom et prénoms obligatoires.' } }), 'Erreur lors de l’enregistrement du client location : Nom et prénoms obligatoires.'],
    ['refused without a reason', () => request.mockResolvedValue({ ok: false, status: 500, data: null }), 'Erreur lors de l’enregistrement du client location : API indisponible.'],
    ['an empty reason', () => request.mockResolvedValue({ ok: false, status: 500, data: { error: '' } }), 'Erreur lors de l’enregistrement du client location : API indisponible.'],
    ['the bridge failing', () => request.mockRejectedValue(new Error('bridge down')), 'Erreur lors de l’enregistrement du client location : API indisponible.'],
  ])('%s: told, the form stays as it is', async (_case, arrange, text) => {
    arrange();
    const steps = after();
    expect(await saveClient(stored, entry, 'moto', steps)).toBe(false);
    expect(steps.closeForm).not.toHaveBeenCalled();
    expect(steps.reload).not.toHaveBeenCalled();
    expect(currentMessage()?.text).toBe(text);
  });
});
