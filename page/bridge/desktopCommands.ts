/**
 * Commands of the desktop window itself, beside the data requests: the
 * system's folder chooser and file manager. Only the installed application
 * has them; elsewhere each answers null.
 */
export const DESKTOP_ONLY = 'Disponible seulement dans l’application installée.';

async function desktopCall(name: string, args: Record<string, unknown> = {}): Promise<unknown> {
  const shell = window.voraShell;
  if (!shell || typeof shell.call !== 'function') return null;
  return shell.call(name, args);
}

/** The folder the person chose in the system's folder chooser; null when cancelled or unavailable. */
export async function chooseFolder(): Promise<string | null> {
  const answer = await desktopCall('choose_folder');
  const folder = typeof answer === 'object' && answer !== null ? (answer as { folder?: unknown }).folder : null;
  return typeof folder === 'string' && folder !== '' ? folder : null;
}

/** Opens the copies folder in the system's file manager; false when unavailable. */
export async function openCopiesFolder(): Promise<boolean> {
  return (await desktopCall('open_copies_folder')) !== null;
}

export function hasDesktopCommands(): boolean {
  return typeof window.voraShell?.call === 'function';
}
