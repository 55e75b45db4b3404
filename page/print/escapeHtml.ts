const ENTITIES: Record<string, string> = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' };

/**
 * A value as HTML text: &, <, > and " replaced by their entities (the single
 * quote is left as it is); a missing value gives empty text.
 */
export function escapeHtml(value: unknown): string {
  if (value === null || value === undefined) return '';
  return String(value).replace(/[&<>"]/g, (character) => ENTITIES[character]);
}

/** A value as HTML text, "—" when it is missing or empty. */
export function orDash(value: unknown): string {
  return value === null || value === undefined || value === '' ? '—' : escapeHtml(value);
}
