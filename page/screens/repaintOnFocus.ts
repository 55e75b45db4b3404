export const REPAINT_MARKER_CLASS = 'repaint-controls';
const REPAINT_MS = 80;
const CONTROLS = 'input, textarea, select, button';

function repaintControls() {
  window.requestAnimationFrame(() => {
    const focused = document.activeElement as HTMLElement | null;
    const root = document.documentElement;
    const controls = Array.from(document.querySelectorAll<HTMLElement>(CONTROLS));
    root.classList.add(REPAINT_MARKER_CLASS);
    controls.forEach((control) => {
      control.style.transform = 'translateZ(0)';
      control.style.willChange = 'transform';
    });
    window.setTimeout(() => {
      root.classList.remove(REPAINT_MARKER_CLASS);
      controls.forEach((control) => {
        control.style.removeProperty('transform');
        control.style.removeProperty('will-change');
      });
      if (focused && focused !== document.body && focused.isConnected) focused.focus({ preventScroll: true });
    }, REPAINT_MS);
  });
}

/** Redraws the form controls whenever the window comes back. Returns the uninstaller. */
export function installRepaintOnFocus(): () => void {
  const onVisibility = () => {
    if (document.visibilityState === 'visible') repaintControls();
  };
  window.addEventListener('focus', repaintControls);
  document.addEventListener('visibilitychange', onVisibility);
  return () => {
    window.removeEventListener('focus', repaintControls);
    document.removeEventListener('visibilitychange', onVisibility);
  };
}
