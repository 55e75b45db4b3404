/**
 * Attachments are photographs of identity documents, each held as a data URL
 * text inside a client's `pieces_json`.
 */

/** A Base64 data URL of a raster image: the only kind of attachment the page draws or opens. */
const IMAGE_DATA_URL = /^data:image\/([a-z0-9.+-]+);base64,[A-Za-z0-9+/=\s]*$/i;

/**
 * Whether an attachment may be put into an image's source or a link. SVG is
 * left out: a drawing opened as a document of its own can carry script.
 * Addresses (javascript:, http:, …) and other data URLs are never drawn.
 */
export function isShowableAttachment(value: unknown): value is string {
  if (typeof value !== 'string') return false;
  const match = IMAGE_DATA_URL.exec(value);
  return match !== null && match[1].toLowerCase() !== 'svg+xml';
}

/** The attachments kept in `pieces_json`, in their order; none when it is empty or not a JSON array. */
export function piecesFromJson(text: string | null | undefined): string[] {
  if (!text) return [];
  let read: unknown;
  try {
    read = JSON.parse(text);
  } catch {
    return [];
  }
  if (!Array.isArray(read)) return [];
  return read.filter((piece): piece is string => typeof piece === 'string');
}

/** The attachments that can be drawn, in their order. */
export function showableAttachments(pieces: readonly unknown[]): string[] {
  return pieces.filter(isShowableAttachment);
}
