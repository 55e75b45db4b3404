/**
 * The screen's keyboard shortcuts: plain keys, since the web view, the window and the desktop
 * already take the Ctrl, Alt and Super combinations (Alt+letter opens menus) and F5–F7,
 * F10–F12 (F7 is caret browsing in the desktop's web view). A plain letter types in a field,
 * so the letters count only when focus is in none and no dialog is open; F1 and "?" open the
 * list of shortcuts, F1 even from a field, "?" even over a dialog.
 */

export type ShortcutAction = 'search' | 'newDossier' | 'payment' | 'history' | 'shortcutList';

export interface KeyPress {
  key: string;
  ctrlKey: boolean;
  altKey: boolean;
  metaKey: boolean;
}

export interface ShortcutContext {
  /** Focus is in a text field, a list box or an editable element. */
  inField: boolean;
  dialogOpen: boolean;
  /** A mode's screen is shown (the home screen has only the list of shortcuts). */
  modeOpen: boolean;
}

const SCREEN_KEYS: Record<string, ShortcutAction> = {
  '/': 'search',
  n: 'newDossier',
  v: 'payment',
  h: 'history',
};

export function shortcutFor(press: KeyPress, context: ShortcutContext): ShortcutAction | null {
  if (press.ctrlKey || press.altKey || press.metaKey) return null;
  if (press.key === 'F1') return 'shortcutList';
  if (context.inField) return null;
  if (press.key === '?') return 'shortcutList';
  if (context.dialogOpen || !context.modeOpen) return null;
  return SCREEN_KEYS[press.key.toLowerCase()] ?? null;
}

/** The list shown in "Raccourcis clavier": each key and what it does. */
export const SHORTCUT_LIST: readonly { keys: string; does: string }[] = [
  { keys: '/', does: 'Aller à la recherche des dossiers (puis ↓ pour la première ligne)' },
  { keys: 'N', does: 'Nouveau dossier' },
  { keys: '↑ ↓ Début Fin', does: 'Passer d’une ligne à l’autre du tableau' },
  { keys: 'V ou Entrée', does: 'Versement du dossier de la ligne choisie' },
  { keys: 'H', does: 'Afficher ou masquer l’historique' },
  { keys: 'Tab, Maj+Tab', does: 'Passer d’un champ ou d’un bouton à l’autre' },
  { keys: 'Entrée', does: 'Valider le formulaire ouvert' },
  { keys: 'Échap', does: 'Fermer la fenêtre ouverte sans rien enregistrer' },
  { keys: '? ou F1', does: 'Afficher cette liste' },
];

const FIELD_INPUTS = new Set(['checkbox', 'radio', 'button', 'submit', 'reset', 'file', 'image', 'range', 'color']);

/** Whether typing there would type: text inputs, list boxes, editable elements. */
export function isTypingTarget(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  if (target instanceof HTMLInputElement) return !FIELD_INPUTS.has(target.type);
  if (target instanceof HTMLSelectElement || target instanceof HTMLTextAreaElement) return true;
  if (target.isContentEditable) return true;
  return target.closest('[role="listbox"], [role="combobox"], [role="textbox"]') !== null;
}
