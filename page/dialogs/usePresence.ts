import { useEffect, useState } from 'preact/hooks';

export const DIALOG_FADE_MS = 160;

/** Keeps a closing dialog drawn for the length of its fade. */
export function usePresence(open: boolean): { mounted: boolean; closing: boolean } {
  const [mounted, setMounted] = useState(open);
  useEffect(() => {
    if (open) {
      setMounted(true);
      return undefined;
    }
    const timer = window.setTimeout(() => setMounted(false), DIALOG_FADE_MS);
    return () => window.clearTimeout(timer);
  }, [open]);
  return { mounted: open || mounted, closing: !open && mounted };
}
