export const HISTORY_HEADING = 'Historique synthétique des mouvements';
export const TEXT_FILTER_PLACEHOLDER = 'Nom, somme, dossier...';
export const NOTHING_TICKED = 'Cochez au moins une ligne d’historique à supprimer.';

export function deleteButtonText(tickedCount: number): string {
  return `Supprimer les historiques cochés (${tickedCount})`;
}

export function deleteConfirmationText(tickedCount: number): string {
  return `Supprimer ${tickedCount} historique(s) sélectionné(s) ?`;
}
