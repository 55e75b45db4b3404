import { afterEach, describe, expect, it, vi } from 'vitest';
import { requestJson } from '../../bridge/readJson';
import { currentMessage } from '../messageCenter';
import { DELETE_CLIENT_QUESTION, deleteClient } from './deleteClient';

vi.mock('../../bridge/readJson', async (original) => ({
  ...(await original<typeof import('../../bridge/readJson')>()),
  requestJson: vi.fn(),
}));
const request = vi.mocked(requestJson);

const after = () => ({ reload: vi.fn(async () => {}), deleted: vi.fn() });

/** Answers the confirmation once it is asked. */
async function answerQuestion(yes: boolean) {
  await vi.waitFor(() => expect(currentMessage()).toMatchObject({ text: DELETE_CLIENT_QUESTION, kind: 'confirmation' }));
  currentMessage()!.answer(yes);
}

afterEach(() => {
  while (currentMessage()) currentMessage()!.answer(false);
  request.mockReset();
});

describe('deleting a client', () => {
  it('sends nothing when the question is answered Annuler', async () => {
    const steps = after();
    const done = deleteClient(7, steps);
    await answerQuestion(false);
    expect(await done).toBe(false);
    expect(request).not.toHaveBeenCalled();
    expect(steps.reload).not.toHaveBeenCalled();
  });

  it('deletes, reloads, then reports the client gone', async () => {
    request.mockResolvedValue({ ok: true, status: 200, data: { success: true } });
    const steps = after();
    const done = deleteClient(7, steps);
    await answerQuestion(true);
    expect(await done).toBe(true);
    expect(request).toHaveBeenCalledWith('/native/rental-clients/7', 'DELETE');
    expect(steps.reload).toHaveBeenCalledTimes(1);
    expect(steps.deleted).toHaveBeenCalledWith(7);
    expect(steps.reload.mock.invocationCallOrder[0]).toBeLessThan(steps.deleted.mock.invocationCallOrder[0]);
    expect(currentMessage()).toBeNull();
  });

  it.each([
    [
      'an open dossier',
      () => request.mockResolvedValue({ ok: false, status: 409, data: { error: 'Impossible de supprimer : ce client possède encore un dossier location actif.' } }),
      'Erreur suppression client : Impossible de supprimer : ce client possède encore un dossier location actif.',
    ],
    ['no reason given', () => request.mockResolvedValue({ ok: false, status: 500, data: null }), 'Erreur suppression client : Suppression impossible'],
    ['the bridge failing', () => request.mockRejectedValue(new Error('bridge down')), 'Erreur suppression client : Suppression impossible'],
  ])('refused for %s: told, lists unchanged', async (_case, arrange, text) => {
    arrange();
    const steps = after();
    const done = deleteClient(7, steps);
    await answerQuestion(true);
    expect(await done).toBe(false);
    expect(steps.reload).not.toHaveBeenCalled();
    expect(steps.deleted).not.toHaveBeenCalled();
    expect(currentMessage()?.text).toBe(text);
  });
});
