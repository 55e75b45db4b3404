import { X } from 'lucide-preact';
import { isShowableAttachment } from './attachments';
import { openFullImage } from './openFullImage';

interface AttachmentThumbnailsProps {
  pieces: readonly unknown[];
  /** Thumbnail height: 6rem in the form, 7rem in the viewer. */
  height: 'h-24' | 'h-28';
  /** Each thumbnail opens the full image in a new window. */
  linked?: boolean;
  /** Given in the form: each thumbnail has a "Retirer" button, told the attachment's place in `pieces`. */
  onRemove?: (index: number) => void;
}

/** Attachments as cropped, rounded thumbnails, two per row (four on wide windows). Only safe images are drawn. */
export function AttachmentThumbnails({ pieces, height, linked, onRemove }: AttachmentThumbnailsProps) {
  const shown = pieces.flatMap((piece, index) => (isShowableAttachment(piece) ? [{ url: piece, index }] : []));
  if (shown.length === 0) return null;
  const image = (url: string) => <img src={url} alt="" class={`${height} w-full rounded-xl object-cover`} />;
  return (
    <div class="grid grid-cols-2 gap-2 md:grid-cols-4" data-testid="attachments">
      {shown.map(({ url, index }, place) =>
        linked ? (
          <a
            key={index}
            href={url}
            target="_blank"
            rel="noopener noreferrer"
            class="block"
            aria-label={`Pièce justificative ${place + 1}`}
            onClick={(event) => {
              event.preventDefault();
              openFullImage(url);
            }}
          >
            {image(url)}
          </a>
        ) : (
          <div key={index} class="flex flex-col gap-1" data-testid="attachment">
            {image(url)}
            {onRemove && (
              <button
                type="button"
                class="secondary-action flex items-center justify-center gap-1 rounded-lg px-2 py-1 text-xs font-black"
                title={`Retirer la pièce justificative ${place + 1}`}
                onClick={() => onRemove(index)}
              >
                <X size={12} />
                Retirer
              </button>
            )}
          </div>
        ),
      )}
    </div>
  );
}
