/** What the mode screen shows until the first reading of the lists has answered. */
export const LOADING_CLIENTS = 'Chargement des clients…';
export const LOADING_DOSSIERS = 'Chargement des dossiers…';
/** In place of a total not known yet. */
export const LOADING_VALUE = '…';
