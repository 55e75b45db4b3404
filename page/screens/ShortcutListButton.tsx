import { Keyboard } from 'lucide-preact';

/** Opens the list of keyboard shortcuts. */
export function ShortcutListButton({ onOpen, look }: { onOpen: () => void; look: string }) {
  return (
    <button type="button" class={look} aria-label="Raccourcis clavier" title="Raccourcis clavier" onClick={onOpen} data-testid="shortcut-list-button">
      <Keyboard size={20} />
    </button>
  );
}
