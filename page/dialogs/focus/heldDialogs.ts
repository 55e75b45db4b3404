/**
 * The dialogs open at a moment, the last opened on top. Only the top one holds the keyboard
 * (its Tab round, its Escape); each remembers what had focus when it opened, to give focus
 * back to it on closing.
 */

export interface HeldDialog<Opener> {
  id: number;
  /** What had focus when the dialog opened; null when nothing did. */
  opener: Opener | null;
}

export type HeldDialogs<Opener> = readonly HeldDialog<Opener>[];

/** Whether an element lies inside the dialog of the given id. */
export type Inside<Opener> = (id: number, element: Opener) => boolean;

export function holdDialog<Opener>(held: HeldDialogs<Opener>, id: number, opener: Opener | null): HeldDialogs<Opener> {
  return [...held.filter((dialog) => dialog.id !== id), { id, opener }];
}

export function topDialog<Opener>(held: HeldDialogs<Opener>): HeldDialog<Opener> | null {
  return held[held.length - 1] ?? null;
}

export function isTopDialog<Opener>(held: HeldDialogs<Opener>, id: number): boolean {
  return topDialog(held)?.id === id;
}

export interface Release<Opener> {
  held: HeldDialogs<Opener>;
  /** Where focus goes now: the closed top dialog's opener; null when focus stays where it is. */
  focusBack: Opener | null;
  /** Whether the closed dialog was the top one (focus has to move somewhere). */
  wasTop: boolean;
}

/**
 * Closes a dialog. A dialog opened above it from inside it (a message raised by its save,
 * for instance) would have nothing to give focus back to once it is gone: it takes over the
 * closed dialog's opener.
 */
export function releaseDialog<Opener>(held: HeldDialogs<Opener>, id: number, inside: Inside<Opener>): Release<Opener> {
  const closed = held.find((dialog) => dialog.id === id);
  if (!closed) return { held, focusBack: null, wasTop: false };
  const wasTop = isTopDialog(held, id);
  const rest = held
    .filter((dialog) => dialog.id !== id)
    .map((dialog) => (dialog.opener !== null && inside(id, dialog.opener) ? { ...dialog, opener: closed.opener } : dialog));
  return { held: rest, focusBack: wasTop ? closed.opener : null, wasTop };
}
