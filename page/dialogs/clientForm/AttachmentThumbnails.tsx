import { showableAttachments } from './attachments';
import { openFullImage } from './openFullImage';

interface AttachmentThumbnailsProps {
  pieces: readonly unknown[];
  /** Thumbnail height: 6rem in the form, 7rem in the viewer. */
  height: 'h-24' | 'h-28';
  /** Each thumbnail opens the full image in a new window. */
  linked?: boolean;
}

/** Attachments as cropped, rounded thumbnails, two per row (four on wide windows). Only safe images are drawn. */
export function AttachmentThumbnails({ pieces, height, linked }: AttachmentThumbnailsProps) {
  const shown = showableAttachments(pieces);
  if (shown.length === 0) return null;
  const image = (url: string) => <img src={url} alt="" class={`${height} w-full rounded-xl object-cover`} />;
  return (
    <div class="grid grid-cols-2 gap-2 md:grid-cols-4" data-testid="attachments">
      {shown.map((url, index) =>
        linked ? (
          <a
            key={index}
            href={url}
            target="_blank"
            rel="noopener noreferrer"
            class="block"
            aria-label={`Pièce justificative ${index + 1}`}
            onClick={(event) => {
              event.preventDefault();
              openFullImage(url);
            }}
          >
            {image(url)}
          </a>
        ) : (
          <div key={index}>{image(url)}</div>
        ),
      )}
    </div>
  );
}
