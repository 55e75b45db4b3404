import { isShowableAttachment } from './attachments';

/**
 * Opens an attachment at full size in a new window. Browsers and the desktop
 * host refuse to open a data URL as a page of its own, so a blank window is
 * opened and the image is put into it; the new window loses its link back to
 * the page before anything is drawn in it, and no markup is ever parsed from
 * the attachment.
 */
export function openFullImage(url: string): void {
  if (!isShowableAttachment(url)) return;
  const opened = window.open('', '_blank');
  if (!opened) return;
  opened.opener = null;
  const document = opened.document;
  const body = document.body ?? document.documentElement.appendChild(document.createElement('body'));
  body.style.margin = '0';
  body.style.minHeight = '100vh';
  body.style.display = 'flex';
  body.style.alignItems = 'center';
  body.style.justifyContent = 'center';
  body.style.background = '#0f172a';
  const image = document.createElement('img');
  image.src = url;
  image.alt = '';
  image.style.maxWidth = '100%';
  image.style.maxHeight = '100vh';
  image.style.objectFit = 'contain';
  body.appendChild(image);
}
