import { useEffect, useRef } from 'preact/hooks';
import { isDialogOpen } from '../dialogs/focus/dialogKeyboard';
import { isTypingTarget, shortcutFor, type ShortcutAction } from './shortcuts';

export type ShortcutHandlers = Record<ShortcutAction, () => void>;

/** Runs the screen's shortcuts (see shortcuts.ts) on the keys pressed anywhere in the page. */
export function useShortcuts(handlers: ShortcutHandlers, modeOpen: boolean) {
  const latest = useRef({ handlers, modeOpen });
  latest.current = { handlers, modeOpen };
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.defaultPrevented || event.isComposing) return;
      const context = { inField: isTypingTarget(event.target), dialogOpen: isDialogOpen(), modeOpen: latest.current.modeOpen };
      const action = shortcutFor(event, context);
      if (!action) return;
      // Keeps "/" out of the search it focuses, and F1 from the browser's help.
      event.preventDefault();
      latest.current.handlers[action]();
    };
    document.addEventListener('keydown', onKeyDown);
    return () => document.removeEventListener('keydown', onKeyDown);
  }, []);
}
