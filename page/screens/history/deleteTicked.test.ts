import { describe, expect, it } from 'vitest';
import { deleteTickedMovements, type DeletionPorts } from './deleteTicked';

/** Ports that record every call in order; deleting id 13 fails. */
function recordingPorts(confirm: boolean, admitted = true) {
  const calls: string[] = [];
  const ports: DeletionPorts = {
    showMessage: async (text) => void calls.push(`message ${text}`),
    passGate: async () => {
      calls.push('gate');
      return admitted;
    },
    askConfirmation: async (text) => {
      calls.push(`ask ${text}`);
      return confirm;
    },
    deleteMovement: (id) => {
      calls.push(`delete ${id}`);
      return id === 13 ? Promise.reject(new Error('refusé')) : Promise.resolve({ ok: true });
    },
    clearTicks: () => void calls.push('clear'),
    reload: async () => void calls.push('reload'),
  };
  return { ports, calls };
}

describe('deleting ticked movements', () => {
  it('with nothing ticked only tells the user', async () => {
    const { ports, calls } = recordingPorts(true);
    await deleteTickedMovements(new Set(), ports);
    expect(calls).toEqual(['message Cochez au moins une ligne d’historique à supprimer.']);
  });

  it('on no sends nothing and keeps the ticks', async () => {
    const { ports, calls } = recordingPorts(false);
    await deleteTickedMovements(new Set([4, 9]), ports);
    expect(calls).toEqual(['gate', 'ask Supprimer 2 historique(s) sélectionné(s) ?']);
  });

  it('with the password refused asks nothing more and deletes nothing', async () => {
    const { ports, calls } = recordingPorts(true, false);
    await deleteTickedMovements(new Set([4, 9]), ports);
    expect(calls).toEqual(['gate']);
  });

  it('on yes deletes every ticked id, goes on past a failed one, then clears the ticks and reloads', async () => {
    const { ports, calls } = recordingPorts(true);
    await deleteTickedMovements(new Set([4, 13, 9]), ports);
    expect(calls).toEqual(['gate', 'ask Supprimer 3 historique(s) sélectionné(s) ?', 'delete 4', 'delete 13', 'delete 9', 'clear', 'reload']);
  });

  it('sends the deletions together and waits for every answer before reloading', async () => {
    const { ports, calls } = recordingPorts(true);
    const answers: (() => void)[] = [];
    ports.deleteMovement = (id) => {
      calls.push(`delete ${id}`);
      return new Promise((resolve) => answers.push(() => resolve(null)));
    };
    const done = deleteTickedMovements(new Set([1, 2]), ports);
    await expect.poll(() => answers.length).toBe(2);
    answers[1]();
    await Promise.resolve();
    expect(calls).not.toContain('reload');
    answers[0]();
    await done;
    expect(calls.slice(-2)).toEqual(['clear', 'reload']);
  });
});
