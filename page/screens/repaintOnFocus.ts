export const REPAINT_MARKER_CLASS = 'repaint-controls';
const REPAINT_MS = 80;
const CONTROLS = 'input, textarea, select, button';

/**
 * One redraw at a time: a window that comes back again while a redraw is on
 * restarts it, so the end of the first one cannot strip the second early.
 */
interface Redraw {
  frame: number | null;
  timer: number | null;
  controls: HTMLElement[];
  focused: HTMLElement | null;
}

function endRedraw(redraw: Redraw) {
  redraw.timer = null;
  document.documentElement.classList.remove(REPAINT_MARKER_CLASS);
  redraw.controls.forEach((control) => {
    control.style.removeProperty('transform');
    control.style.removeProperty('will-change');
  });
  redraw.controls = [];
  const focused = redraw.focused;
  redraw.focused = null;
  if (focused && focused !== document.body && focused.isConnected) focused.focus({ preventScroll: true });
}

function startRedraw(redraw: Redraw) {
  redraw.frame = null;
  if (redraw.timer !== null) window.clearTimeout(redraw.timer);
  const active = document.activeElement as HTMLElement | null;
  if (!redraw.focused || (active && active !== document.body)) redraw.focused = active;
  const controls = Array.from(document.querySelectorAll<HTMLElement>(CONTROLS));
  document.documentElement.classList.add(REPAINT_MARKER_CLASS);
  controls.forEach((control) => {
    control.style.transform = 'translateZ(0)';
    control.style.willChange = 'transform';
  });
  redraw.controls = Array.from(new Set([...redraw.controls, ...controls]));
  redraw.timer = window.setTimeout(() => endRedraw(redraw), REPAINT_MS);
}

/** Redraws the form controls whenever the window comes back. Returns the uninstaller. */
export function installRepaintOnFocus(): () => void {
  const redraw: Redraw = { frame: null, timer: null, controls: [], focused: null };
  const repaintControls = () => {
    if (redraw.frame === null) redraw.frame = window.requestAnimationFrame(() => startRedraw(redraw));
  };
  const onVisibility = () => {
    if (document.visibilityState === 'visible') repaintControls();
  };
  window.addEventListener('focus', repaintControls);
  document.addEventListener('visibilitychange', onVisibility);
  return () => {
    window.removeEventListener('focus', repaintControls);
    document.removeEventListener('visibilitychange', onVisibility);
    if (redraw.frame !== null) window.cancelAnimationFrame(redraw.frame);
    if (redraw.timer !== null) endRedraw(redraw);
  };
}
