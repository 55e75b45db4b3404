import { afterEach, describe, expect, it, vi } from 'vitest';
import { requestJson } from '../bridge/readJson';
import { DELETE_QUESTION, UNDO_QUESTION, deleteDossier, undoLastChange, undoRefusedMessage, undoneMessage } from './dossierActions';
import { currentMessage } from './messageCenter';

vi.mock('../bridge/readJson', async (original) => ({
  ...(await original<typeof import('../bridge/readJson')>()),
  requestJson: vi.fn(),
}));
const request = vi.mocked(requestJson);

function answerQuestion(text: string, yes: boolean) {
  expect(currentMessage()).toMatchObject({ text, kind: 'confirmation' });
  currentMessage()!.answer(yes);
}

/** What follows the change: a read-back asked right behind it, then shown by `reload`. */
const askReadBack = vi.fn(() => 'read-back');
const after = (reload: (asked: string) => Promise<void>) => ({ askReadBack, reload });

/** The read-back was asked right behind the change, before its answer, and handed to the reload. */
function expectReadBackBehindChange(reload: ReturnType<typeof vi.fn>) {
  expect(askReadBack).toHaveBeenCalledTimes(1);
  expect(request.mock.invocationCallOrder[0]).toBeLessThan(askReadBack.mock.invocationCallOrder[0]);
  expect(reload).toHaveBeenCalledWith('read-back');
}

afterEach(() => {
  askReadBack.mockClear();
  while (currentMessage()) currentMessage()!.answer(false);
  request.mockReset();
});

describe('undo messages', () => {
  it.each([
    [{ error: 'Aucune modification ou versement à annuler pour ce dossier.' }, 'Annulation impossible : Aucune modification ou versement à annuler pour ce dossier.'],
    [{}, 'Annulation impossible : aucun changement annulable trouvé.'],
    [{ error: '' }, 'Annulation impossible : aucun changement annulable trouvé.'],
    [null, 'Annulation impossible : aucun changement annulable trouvé.'],
  ])('refusal %j', (answer, text) => {
    expect(undoRefusedMessage(answer)).toBe(text);
  });

  it.each([
    [{ success: true, message: 'Dernier versement annulé. Le reste à payer a été recalculé automatiquement.' }, 'Dernier versement annulé. Le reste à payer a été recalculé automatiquement.'],
    [{ success: true }, 'Dernier changement annulé.'],
    [null, 'Dernier changement annulé.'],
  ])('success %j', (answer, text) => {
    expect(undoneMessage(answer)).toBe(text);
  });
});

describe('undoing the last change', () => {
  it('sends nothing when the question is declined', async () => {
    const reload = vi.fn(async () => {});
    const done = undoLastChange(7, after(reload));
    answerQuestion(UNDO_QUESTION, false);
    await done;
    expect(request).not.toHaveBeenCalled();
    expect(reload).not.toHaveBeenCalled();
    expect(currentMessage()).toBeNull();
  });

  it.each([
    ['an error answer', { ok: false, status: 404, data: { error: 'Aucune modification ou versement à annuler pour ce dossier.' } }, 'Annulation impossible : Aucune modification ou versement à annuler pour ce dossier.'],
    ['a failure without body', { ok: false, status: 500, data: null }, 'Annulation impossible : aucun changement annulable trouvé.'],
  ])('tells the refusal of %s without reloading', async (_case, answer, text) => {
    request.mockResolvedValue(answer);
    const reload = vi.fn(async () => {});
    const done = undoLastChange(7, after(reload));
    answerQuestion(UNDO_QUESTION, true);
    await done;
    expect(request).toHaveBeenCalledWith('/native/rentals/7/undo-last-change', 'POST');
    expect(reload).not.toHaveBeenCalled();
    expect(currentMessage()).toMatchObject({ text, kind: 'message' });
  });

  it('reloads the lists before telling the core’s message', async () => {
    request.mockResolvedValue({ ok: true, status: 200, data: { success: true, message: 'Dernière modification annulée. Les anciennes informations du dossier ont été rétablies.' } });
    let finishReload = () => {};
    const reload = vi.fn(() => new Promise<void>((resolve) => (finishReload = resolve)));
    const done = undoLastChange(12, after(reload));
    answerQuestion(UNDO_QUESTION, true);
    await vi.waitFor(() => expect(reload).toHaveBeenCalled());
    expect(currentMessage()).toBeNull();
    finishReload();
    await done;
    expect(request).toHaveBeenCalledTimes(1);
    expect(request.mock.calls[0]).toEqual(['/native/rentals/12/undo-last-change', 'POST']);
    expect(reload).toHaveBeenCalledTimes(1);
    expectReadBackBehindChange(reload);
    expect(currentMessage()?.text).toBe('Dernière modification annulée. Les anciennes informations du dossier ont été rétablies.');
  });
});

describe('deleting a dossier', () => {
  it('sends nothing when the question is declined', async () => {
    const reload = vi.fn(async () => {});
    const done = deleteDossier(3, after(reload));
    answerQuestion(DELETE_QUESTION, false);
    await done;
    expect(request).not.toHaveBeenCalled();
    expect(reload).not.toHaveBeenCalled();
  });

  it.each([
    ['answered', () => request.mockResolvedValue({ ok: true, status: 200, data: { success: true } })],
    ['refused', () => request.mockResolvedValue({ ok: false, status: 500, data: { error: 'disk I/O error' } })],
    ['failed', () => request.mockRejectedValue(new Error('bridge down'))],
  ])('sends the deletion, %s, then starts the reload without waiting for it and tells nothing', async (_case, arrange) => {
    arrange();
    const reload = vi.fn(() => new Promise<void>(() => {}));
    const done = deleteDossier(3, after(reload));
    answerQuestion(DELETE_QUESTION, true);
    await expect(done).resolves.toBeUndefined();
    expect(request).toHaveBeenCalledWith('/native/rentals/3', 'DELETE');
    expect(reload).toHaveBeenCalledTimes(1);
    expectReadBackBehindChange(reload);
    expect(currentMessage()).toBeNull();
  });
});
