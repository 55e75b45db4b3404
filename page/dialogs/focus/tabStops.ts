/** What Tab can reach inside a container, and which of it a dialog focuses first. */

const FOCUSABLE = 'a[href], button, input, select, textarea, summary, [tabindex], [contenteditable="true"]';
const FIELD = 'input:not([type="checkbox"]):not([type="radio"]):not([type="button"]):not([type="submit"]):not([type="file"]), select, textarea';

function isDrawn(element: HTMLElement): boolean {
  return element.getClientRects().length > 0 && getComputedStyle(element).visibility !== 'hidden';
}

function isTabStop(element: HTMLElement): boolean {
  if ((element as HTMLButtonElement).disabled) return false;
  if (element.tabIndex < 0) return false;
  if (element instanceof HTMLInputElement && element.type === 'hidden') return false;
  return isDrawn(element);
}

/** The elements Tab stops on inside the container, in document order. */
export function tabStops(container: HTMLElement): HTMLElement[] {
  return Array.from(container.querySelectorAll<HTMLElement>(FOCUSABLE)).filter(isTabStop);
}

/**
 * Where focus goes when a dialog opens: the element marked as the one to fill or answer first
 * (the payment's amount, a message's "OK"); else its first field; otherwise its first stop that
 * is not the cross.
 */
export function firstStop(container: HTMLElement): HTMLElement | null {
  const stops = tabStops(container);
  return (
    stops.find((stop) => stop.matches('[autofocus], [data-autofocus]')) ??
    stops.find((stop) => stop.matches(FIELD)) ??
    stops.find((stop) => stop.getAttribute('aria-label') !== 'Fermer') ??
    stops[0] ??
    null
  );
}

/**
 * The stop Tab (or Shift+Tab) moves to when it has to wrap round or come back inside:
 * from the last stop to the first, from the first back to the last, and from anywhere
 * outside the stops into them. Null where the browser's own move stays inside.
 */
export function wrappedStop(stops: readonly HTMLElement[], current: Element | null, backwards: boolean): HTMLElement | null {
  if (stops.length === 0) return null;
  const index = current ? stops.indexOf(current as HTMLElement) : -1;
  const first = stops[0];
  const last = stops[stops.length - 1];
  if (index === -1) return backwards ? last : first;
  if (backwards && index === 0) return last;
  if (!backwards && index === stops.length - 1) return first;
  return null;
}
