import { describe, expect, it } from 'vitest';
import { shortcutFor, type ShortcutContext } from './shortcuts';

const plain = { ctrlKey: false, altKey: false, metaKey: false };
const onScreen: ShortcutContext = { inField: false, dialogOpen: false, modeOpen: true };
const inField: ShortcutContext = { ...onScreen, inField: true };
const overDialog: ShortcutContext = { ...onScreen, dialogOpen: true };
const onHome: ShortcutContext = { ...onScreen, modeOpen: false };

describe('shortcutFor', () => {
  it.each([
    // The screen's keys, either case.
    ['/', onScreen, 'search'],
    ['n', onScreen, 'newDossier'],
    ['N', onScreen, 'newDossier'],
    ['v', onScreen, 'payment'],
    ['V', onScreen, 'payment'],
    ['h', onScreen, 'history'],
    ['H', onScreen, 'history'],
    ['?', onScreen, 'shortcutList'],
    ['F1', onScreen, 'shortcutList'],
    // In a field the letters type; only F1 works there.
    ['n', inField, null],
    ['/', inField, null],
    ['?', inField, null],
    ['F1', inField, 'shortcutList'],
    // Over a dialog only the list of shortcuts opens.
    ['n', overDialog, null],
    ['v', overDialog, null],
    ['h', overDialog, null],
    ['?', overDialog, 'shortcutList'],
    ['F1', overDialog, 'shortcutList'],
    // On the home screen there is no search, table or history.
    ['/', onHome, null],
    ['n', onHome, null],
    ['?', onHome, 'shortcutList'],
    // Other keys do nothing, the function keys the web view and the desktop use among them.
    ['x', onScreen, null],
    ['Enter', onScreen, null],
    ['F5', onScreen, null],
    ['F7', onScreen, null],
    ['F10', onScreen, null],
  ] as const)('%s (%o) gives %s', (key, context, action) => {
    expect(shortcutFor({ key, ...plain }, context)).toBe(action);
  });

  it.each([
    ['Ctrl', { ctrlKey: true }],
    ['Alt', { altKey: true }],
    ['Super', { metaKey: true }],
  ])('a key held with %s is left to the web view and the desktop', (_, modifier) => {
    for (const key of ['n', 'v', 'h', '/', '?', 'F1']) {
      expect(shortcutFor({ key, ...plain, ...modifier }, onScreen)).toBeNull();
    }
  });
});
