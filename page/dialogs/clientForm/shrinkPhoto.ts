import { isShowableAttachment } from './attachments';

/**
 * Photographs of identity documents are kept at a size made for reading a
 * card: longest side 1600 pixels, as JPEG, a few hundred kilobytes instead of
 * the several megabytes of a phone's photograph. Smaller images, documents
 * that are not photographs (a PDF, a drawing, an animation) and anything that
 * cannot be decoded are kept exactly as they are.
 */
export const LONGEST_SIDE = 1600;
export const JPEG_QUALITY = 0.85;

/** Raster media types drawn again at the reading size; any other attachment is kept. */
const SHRUNK_TYPES = /^data:image\/(jpeg|jpg|png|webp|bmp);base64,/i;

export interface PixelSize {
  width: number;
  height: number;
}

/** The size that fits the longest side within `longest`, proportions kept; null when it fits already. */
export function fittedSize({ width, height }: PixelSize, longest = LONGEST_SIDE): PixelSize | null {
  const side = Math.max(width, height);
  if (!(side > longest) || width <= 0 || height <= 0) return null;
  const scale = longest / side;
  return { width: Math.max(1, Math.round(width * scale)), height: Math.max(1, Math.round(height * scale)) };
}

async function decoded(url: string): Promise<HTMLImageElement> {
  const image = new Image();
  image.src = url;
  await image.decode();
  return image;
}

function drawnAsJpeg(image: HTMLImageElement, size: PixelSize): string | null {
  const canvas = document.createElement('canvas');
  canvas.width = size.width;
  canvas.height = size.height;
  const context = canvas.getContext('2d');
  if (!context) return null;
  // A transparent image (PNG) would turn black in a JPEG.
  context.fillStyle = '#ffffff';
  context.fillRect(0, 0, size.width, size.height);
  context.imageSmoothingEnabled = true;
  context.imageSmoothingQuality = 'high';
  context.drawImage(image, 0, 0, size.width, size.height);
  const url = canvas.toDataURL('image/jpeg', JPEG_QUALITY);
  canvas.width = 0;
  canvas.height = 0;
  return url.startsWith('data:image/jpeg;base64,') ? url : null;
}

/** The attachment at the reading size, or the attachment itself when it is kept. */
export async function shrinkPhoto(url: string): Promise<string> {
  if (!isShowableAttachment(url) || !SHRUNK_TYPES.test(url)) return url;
  try {
    const image = await decoded(url);
    const size = fittedSize({ width: image.naturalWidth, height: image.naturalHeight });
    if (!size) return url;
    const shrunk = drawnAsJpeg(image, size);
    return shrunk !== null && shrunk.length < url.length ? shrunk : url;
  } catch (failure) {
    console.error('VORA : photo gardée telle quelle, réduction impossible.', failure);
    return url;
  }
}

/** Each attachment shrunk in turn (one photograph decoded at a time), in their order. */
export async function shrinkAttachments(pieces: readonly string[]): Promise<string[]> {
  const shrunk: string[] = [];
  for (const piece of pieces) shrunk.push(await shrinkPhoto(piece));
  return shrunk;
}
