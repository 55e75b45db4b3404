import { describe, expect, it } from 'vitest';
import { askConfirmation, currentMessage, showMessage, subscribeToMessages } from './messageCenter';

describe('message center', () => {
  it('shows one dialog at a time and answers each caller in turn', async () => {
    const seen: (string | null)[] = [];
    const unsubscribe = subscribeToMessages((current) => seen.push(current?.text ?? null));

    const first = askConfirmation('Supprimer ?\nDeuxième ligne');
    const second = showMessage('Paramètres enregistrés.');
    const third = askConfirmation('Continuer ?');
    expect(currentMessage()).toMatchObject({ text: 'Supprimer ?\nDeuxième ligne', kind: 'confirmation' });

    const pending = currentMessage()!;
    pending.answer(true);
    pending.answer(false); // a second answer to a closed dialog changes nothing
    expect(await first).toBe(true);
    expect(currentMessage()).toMatchObject({ text: 'Paramètres enregistrés.', kind: 'message' });

    currentMessage()!.answer(false);
    await expect(second).resolves.toBeUndefined();
    currentMessage()!.answer(false);
    expect(await third).toBe(false);

    expect(currentMessage()).toBeNull();
    expect(seen).toEqual(['Supprimer ?\nDeuxième ligne', 'Paramètres enregistrés.', 'Continuer ?', null]);
    unsubscribe();
  });
});
