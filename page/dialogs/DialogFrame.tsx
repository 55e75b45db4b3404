import type { ComponentChildren } from 'preact';
import { useMemo } from 'preact/hooks';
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
  children: ComponentChildren;
}

export function DialogFrame({ open, onClose, width = '32rem', layer, label, testId, children }: DialogFrameProps) {
  const { mounted, closing } = usePresence(open);
  const zIndex = useMemo(() => layer ?? DIALOG_LAYER + ++openingOrder, [open, layer]);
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
        role="dialog"
        aria-modal="true"
        aria-label={label}
        class={`dialog-panel custom-scrollbar w-full overflow-y-auto p-6 ${WIDTH_CLASS[width]}`}
      >
        {children}
      </div>
    </div>
  );
}
