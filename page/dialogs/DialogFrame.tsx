import type { ComponentChildren } from 'preact';
import { useId, useLayoutEffect, useMemo, useRef } from 'preact/hooks';
import { holdKeyboard } from './focus/dialogKeyboard';
import { usePresence } from './usePresence';

export type DialogWidth = '28rem' | '32rem' | '42rem' | '48rem' | '56rem';

const WIDTH_CLASS: Record<DialogWidth, string> = {
  '28rem': 'max-w-[28rem]',
  '32rem': 'max-w-[32rem]',
  '42rem': 'max-w-[42rem]',
  '48rem': 'max-w-[48rem]',
  '56rem': 'max-w-[56rem]',
};

/** Dialogs opened later are drawn above earlier ones; message dialogs above them all. */
let openingOrder = 0;
const DIALOG_LAYER = 50;
export const MESSAGE_LAYER = 1_000_000;

interface DialogFrameProps {
  open: boolean;
  onClose: () => void;
  width?: DialogWidth;
  layer?: number;
  label?: string;
  testId?: string;
  /** False for a dialog that nothing closes but its own outcome: Escape does nothing there. */
  closable?: boolean;
  children: ComponentChildren;
}

/** Names the dialog by its first heading, given an id if it has none. */
function nameByHeading(panel: HTMLElement, headingId: string) {
  const heading = panel.querySelector('h1, h2');
  if (!heading) return;
  if (!heading.id) heading.id = headingId;
  panel.setAttribute('aria-labelledby', heading.id);
}

export function DialogFrame({ open, onClose, width = '32rem', layer, label, testId, closable = true, children }: DialogFrameProps) {
  const { mounted, closing } = usePresence(open);
  const zIndex = useMemo(() => layer ?? DIALOG_LAYER + ++openingOrder, [open, layer]);
  const panel = useRef<HTMLDivElement>(null);
  const headingId = `dialog-title-${useId()}`;
  const latest = useRef({ onClose, closable });
  latest.current = { onClose, closable };
  useLayoutEffect(() => {
    if (panel.current) nameByHeading(panel.current, headingId);
  });
  useLayoutEffect(() => {
    if (!open) return undefined;
    return holdKeyboard({
      panel: () => panel.current,
      closable: () => latest.current.closable,
      close: () => latest.current.onClose(),
    });
  }, [open]);
  if (!mounted) return null;
  const closeOnBackdrop = (event: MouseEvent) => {
    if (event.target === event.currentTarget && !closing) onClose();
  };
  return (
    <div
      class={`dialog-backdrop fixed inset-0 flex items-center justify-center p-4 ${closing ? 'dialog-closing' : ''}`}
      style={{ zIndex }}
      onClick={closeOnBackdrop}
      data-testid={testId}
    >
      <div
        ref={panel}
        role="dialog"
        aria-modal="true"
        tabIndex={-1}
        aria-label={label}
        class={`dialog-panel custom-scrollbar w-full overflow-y-auto p-6 ${WIDTH_CLASS[width]}`}
      >
        {children}
      </div>
    </div>
  );
}
