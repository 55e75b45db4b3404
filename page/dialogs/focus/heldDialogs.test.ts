import { describe, expect, it } from 'vitest';
import { holdDialog, isTopDialog, releaseDialog, topDialog, type HeldDialogs } from './heldDialogs';

/** Openers named "<dialog id>:<element>", or "screen:<element>" outside every dialog. */
const inside = (id: number, opener: string) => opener.startsWith(`${id}:`);

function opened(...steps: [number, string | null][]): HeldDialogs<string> {
  return steps.reduce<HeldDialogs<string>>((held, [id, opener]) => holdDialog(held, id, opener), []);
}

describe('held dialogs', () => {
  it('puts the last opened on top, and a dialog opened again moves to the top once', () => {
    const held = opened([1, 'screen:settings'], [2, '1:pdf'], [1, 'screen:settings']);
    expect(held.map((dialog) => dialog.id)).toEqual([2, 1]);
    expect(isTopDialog(held, 1)).toBe(true);
    expect(isTopDialog(held, 2)).toBe(false);
    expect(topDialog([])).toBeNull();
  });

  it.each([
    {
      case: 'the top dialog closes: focus back to its opener, the one beneath on top',
      held: opened([1, 'screen:row'], [2, '1:amount']),
      close: 2,
      focusBack: '1:amount',
      wasTop: true,
      left: [{ id: 1, opener: 'screen:row' }],
    },
    {
      case: 'a dialog closes beneath a message it raised: the message takes over its opener',
      held: opened([1, 'screen:row'], [2, '1:submit']),
      close: 1,
      focusBack: null,
      wasTop: false,
      left: [{ id: 2, opener: 'screen:row' }],
    },
    {
      case: 'a dialog closes beneath one opened from the screen: that one keeps its opener',
      held: opened([1, 'screen:row'], [2, 'screen:search']),
      close: 1,
      focusBack: null,
      wasTop: false,
      left: [{ id: 2, opener: 'screen:search' }],
    },
    {
      case: 'a dialog opened with nothing focused gives nothing back',
      held: opened([1, null]),
      close: 1,
      focusBack: null,
      wasTop: true,
      left: [],
    },
    {
      case: 'closing a dialog that is not held changes nothing',
      held: opened([1, 'screen:row']),
      close: 7,
      focusBack: null,
      wasTop: false,
      left: [{ id: 1, opener: 'screen:row' }],
    },
  ])('$case', ({ held, close, focusBack, wasTop, left }) => {
    const release = releaseDialog(held, close, inside);
    expect(release.focusBack).toBe(focusBack);
    expect(release.wasTop).toBe(wasTop);
    expect(release.held).toEqual(left);
  });

  it('hands an opener down through several closings: message over payment, both closed in turn', () => {
    let held = opened([1, 'screen:row'], [2, '1:submit']);
    held = releaseDialog(held, 1, inside).held;
    const last = releaseDialog(held, 2, inside);
    expect(last.focusBack).toBe('screen:row');
    expect(last.held).toEqual([]);
  });
});
