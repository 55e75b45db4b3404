import { afterEach, describe, expect, it, vi } from 'vitest';
import { requestJson, type JsonAnswer } from '../../bridge/readJson';
import type { Dossier } from '../../calc/records';
import { currentMessage } from '../messageCenter';
import { ALL_DUES_SENT_NOTE } from './paymentEntry';
import { recordPayment } from './recordPayment';

vi.mock('../../bridge/readJson', async (original) => ({
  ...(await original<typeof import('../../bridge/readJson')>()),
  requestJson: vi.fn(),
}));
const request = vi.mocked(requestJson);

const dossier: Dossier = { id: 9, name: 'RABE', notes: '', remaining_days: 21, remaining_amount: 164000 };
const entry = { amount: '36000', date: '2024-05-10', note: 'espèces', method: 'especes', reference: '' } as const;
const SENT_CASH = { payment_method: 'especes', payment_reference: null };

/** What the dialog does after a payment; the read-back answers `readBack`. */
function afterPayment(reload: (asked: Promise<Dossier[] | null>) => Promise<void> = async () => {}, readBack: Dossier[] | null = null) {
  return { closeDialog: vi.fn(), askReadBack: vi.fn(async () => readBack), reload: vi.fn(reload) };
}

afterEach(() => {
  while (currentMessage()) currentMessage()!.answer(false);
  request.mockReset();
});

describe('recording a payment', () => {
  it('asks for the dossier right behind the payment, before the payment is answered', async () => {
    let answerPayment: (answer: JsonAnswer) => void = () => {};
    request.mockImplementation(() => new Promise((resolve) => (answerPayment = resolve)));
    const after = afterPayment();
    const done = recordPayment(dossier, 'simple', entry, after);
    await vi.waitFor(() => expect(after.askReadBack).toHaveBeenCalledTimes(1));
    expect(request).toHaveBeenCalledTimes(1);
    expect(request.mock.invocationCallOrder[0]).toBeLessThan(after.askReadBack.mock.invocationCallOrder[0]);
    expect(after.closeDialog).not.toHaveBeenCalled();
    answerPayment({ ok: true, status: 200, data: { success: true, message: 'Paiement enregistré.' } });
    expect(await done).toBe(true);
    expect(after.reload).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['refused by the core', () => request.mockResolvedValue({ ok: false, status: 404, data: { error: 'Location introuvable.' } })],
    ['failed on the way', () => request.mockRejectedValue(new Error('bridge down'))],
  ])('%s: tells the error and leaves the dialog open', async (_case, arrange) => {
    arrange();
    const after = afterPayment();
    expect(await recordPayment(dossier, 'simple', entry, after)).toBe(false);
    expect(after.closeDialog).not.toHaveBeenCalled();
    expect(after.reload).not.toHaveBeenCalled();
    expect(currentMessage()).toMatchObject({ text: 'Erreur lors du versement.', kind: 'message' });
  });

  it('closes the dialog, reloads, then tells the core’s message', async () => {
    request.mockResolvedValue({ ok: true, status: 200, data: { success: true, message: 'Paiement enregistré. Surplus / acompte : +4000 Ar.', remaining_amount: 164000 } });
    let finishReload = () => {};
    const readBack = [{ ...dossier, remaining_amount: 128000 }];
    const after = afterPayment(() => new Promise<void>((resolve) => (finishReload = resolve)), readBack);
    const done = recordPayment(dossier, 'simple', entry, after);
    await vi.waitFor(() => expect(after.reload).toHaveBeenCalled());
    expect(after.closeDialog).toHaveBeenCalledTimes(1);
    // The read asked behind the payment is the one shown.
    await expect(after.reload.mock.calls[0][0]).resolves.toBe(readBack);
    expect(currentMessage()).toBeNull();
    finishReload();
    expect(await done).toBe(true);
    expect(request).toHaveBeenCalledWith('/native/rentals/9/payment', 'POST', { amount: 36000, date: '2024-05-10', note: 'espèces', ...SENT_CASH });
    expect(currentMessage()?.text).toBe('Paiement enregistré. Surplus / acompte : +4000 Ar.');
  });

  it('sends all dues as the remaining amount and tells the closure when the answer has no message', async () => {
    request.mockResolvedValue({ ok: true, status: 200, data: null });
    const after = afterPayment();
    await recordPayment(dossier, 'allDues', { amount: '1', date: '2024-05-15', note: '', method: 'especes', reference: '' }, after);
    expect(request).toHaveBeenCalledWith('/native/rentals/9/payment', 'POST', { amount: 164000, date: '2024-05-15', note: ALL_DUES_SENT_NOTE, ...SENT_CASH });
    expect(currentMessage()?.text).toBe('Paiement enregistré et contrat clôturé automatiquement.');
  });

  describe('a reference already recorded for the same mode', () => {
    const mvola = { ...entry, method: 'mvola', reference: ' 0123456789 ' } as const;
    const earlier = { amount: 16000, client_name: 'Rakoto', id: 3, movement_date: '2024-05-08', rental_id: 2 };
    const QUESTION = 'Cette référence MVola a déjà été enregistrée le 08/05/2024 pour Rakoto (16.000 Ar).';

    it.each([
      ['"Enregistrer quand même" saves it', true],
      ['"Corriger" saves nothing and leaves the dialog open', false],
    ])('%s', async (_case, saveAnyway) => {
      request.mockImplementation(async (path: string) =>
        path.startsWith('/native/payment-references')
          ? { ok: true, status: 200, data: { duplicate: earlier } }
          : { ok: true, status: 200, data: { success: true, message: 'Paiement enregistré.' } });
      const after = afterPayment();
      const done = recordPayment(dossier, 'simple', mvola, after);
      await vi.waitFor(() => expect(currentMessage()?.text).toBe(QUESTION));
      expect(currentMessage()?.buttons).toEqual({ yes: 'Enregistrer quand même', no: 'Corriger' });
      expect(request).toHaveBeenCalledTimes(1);
      expect(request).toHaveBeenCalledWith('/native/payment-references?method=mvola&reference=0123456789');
      currentMessage()!.answer(saveAnyway);
      expect(await done).toBe(saveAnyway);
      expect(after.closeDialog).toHaveBeenCalledTimes(saveAnyway ? 1 : 0);
      expect(request.mock.calls.some(([path]) => path === '/native/rentals/9/payment')).toBe(saveAnyway);
    });

    it.each([
      ['no earlier payment', { ok: true, status: 200, data: { duplicate: null } }],
      ['a lookup that fails', { ok: false, status: 500, data: null }],
    ])('%s: saves at once', async (_case, lookup) => {
      request.mockImplementation(async (path: string) =>
        path.startsWith('/native/payment-references') ? lookup : { ok: true, status: 200, data: { success: true, message: 'Paiement enregistré.' } });
      const after = afterPayment();
      expect(await recordPayment(dossier, 'simple', mvola, after)).toBe(true);
      expect(request).toHaveBeenLastCalledWith('/native/rentals/9/payment', 'POST', {
        amount: 36000, date: '2024-05-10', note: 'espèces', payment_method: 'mvola', payment_reference: '0123456789',
      });
    });

    it('asks nothing for cash', async () => {
      request.mockResolvedValue({ ok: true, status: 200, data: { success: true, message: 'Paiement enregistré.' } });
      const after = afterPayment();
      await recordPayment(dossier, 'simple', { ...entry, reference: '0123456789' }, after);
      expect(request).toHaveBeenCalledTimes(1);
    });
  });
});
