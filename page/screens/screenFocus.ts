/** Where the screen's keys put focus. */

const SEARCH = '[data-testid="dossier-search"]';
const DOSSIER_ROWS = '[data-testid="dossier-table"] tbody tr[data-dossier-id]';
const HISTORY_PANEL = '[data-testid="history-panel"]';
const HISTORY_TOGGLE = '[data-testid="history-toggle"]';

function focusFirst(selector: string) {
  document.querySelector<HTMLElement>(selector)?.focus();
}

export const focusSearch = () => focusFirst(SEARCH);
export const focusFirstDossierRow = () => focusFirst(DOSSIER_ROWS);
export const focusHistoryPanel = () => focusFirst(HISTORY_PANEL);
export const focusHistoryToggle = () => focusFirst(HISTORY_TOGGLE);

/** The dossier of the table row that holds focus (the row itself or one of its buttons). */
export function focusedRowDossierId(): number | null {
  const row = document.activeElement?.closest<HTMLElement>('tr[data-dossier-id]');
  const id = Number(row?.dataset.dossierId);
  return row && Number.isFinite(id) ? id : null;
}
