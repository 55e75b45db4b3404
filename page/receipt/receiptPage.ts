import { openSummaryWindow, type WindowOpener } from '../print/summaryWindow';

/** The roll of a receipt printer: 80 mm wide, 4 mm of margin all round. */
export const ROLL_WIDTH_MM = 80;
export const PAGE_MARGIN_MM = 4;
const PX_PER_MM = 96 / 25.4;
/** Room for rounding and for the last line's descent. */
const SLACK_MM = 2;

/** The page rule of a receipt whose printed content is that many CSS pixels high. */
export function receiptPageRule(contentHeightPx: number): string {
  const length = Math.ceil(Math.max(0, contentHeightPx) / PX_PER_MM) + 2 * PAGE_MARGIN_MM + SLACK_MM;
  return `@page { size: ${ROLL_WIDTH_MM}mm ${length}mm; }`;
}

/**
 * Gives the receipt's window a page exactly as long as the receipt, measured
 * from its first block to its signature (the print button is not printed).
 * The rule is adopted through the window's style-sheet objects, which the
 * page's content policy allows.
 */
export function fitPageToReceipt(opened: Window): void {
  const document = opened.document;
  const first = document.querySelector('.agency');
  const last = document.querySelector('.sign');
  if (typeof first?.getBoundingClientRect !== 'function' || typeof last?.getBoundingClientRect !== 'function') return;
  const height = last.getBoundingClientRect().bottom - first.getBoundingClientRect().top;
  const sheet = new (opened as Window & typeof globalThis).CSSStyleSheet();
  sheet.replaceSync(receiptPageRule(height));
  document.adoptedStyleSheets = [...document.adoptedStyleSheets, sheet];
}

/**
 * Opens the receipt in a new window, which shows the print dialog as the
 * dossier summary does, its page cut to the receipt's length; false when no
 * window opened.
 */
export function openReceiptWindow(html: string, opener: WindowOpener): boolean {
  let opened: Window | null = null;
  const keepingWindow: WindowOpener = { ...opener, open: (...args) => (opened = opener.open(...args)) };
  if (!openSummaryWindow(html, keepingWindow) || !opened) return false;
  fitPageToReceipt(opened);
  return true;
}
