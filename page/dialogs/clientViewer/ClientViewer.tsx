import { Pencil, Trash2, X } from 'lucide-preact';
import { fullName } from '../../calc/format';
import type { Client } from '../../calc/records';
import { InformationTile } from '../blocks';
import { DialogFrame } from '../DialogFrame';
import { AttachmentThumbnails } from '../clientForm/AttachmentThumbnails';
import { PIECES_UNREAD, type ViewerPieces } from './useClientViewer';
import { viewerTiles } from './viewerTiles';

export interface ClientViewerProps {
  open: boolean;
  client: Client | null;
  /** The shown client's attachments, read for it alone. */
  pieces: ViewerPieces;
  onEdit: (client: Client) => void;
  onDelete: (client: Client) => void;
  onClose: () => void;
}

/** A read-only view of one client's record and attachments. */
export function ClientViewer({ open, client, pieces, onEdit, onDelete, onClose }: ClientViewerProps) {
  const name = client ? fullName(client) : '';
  return (
    <DialogFrame open={open && client !== null} onClose={onClose} width="42rem" label={name} testId="dialog-clientViewer">
      {client && (
        <div class="flex flex-col gap-4">
          <div class="flex items-start justify-between gap-3">
            <h2 class="text-lg font-black tracking-tight">{name}</h2>
            <button type="button" class="rounded-xl p-2 hover:bg-slate-100" aria-label="Fermer" onClick={onClose}>
              <X size={18} />
            </button>
          </div>
          <div class="grid gap-2 md:grid-cols-2" data-testid="client-tiles">
            {viewerTiles(client).map((tile) => (
              <InformationTile key={tile.caption} caption={tile.caption} value={tile.value} />
            ))}
          </div>
          <div class="flex flex-col gap-2">
            <h3 class="text-[10px] font-black uppercase tracking-wider text-slate-500">Pièces justificatives</h3>
            {pieces.state === 'read' && <AttachmentThumbnails pieces={pieces.pieces} height="h-28" linked />}
            {pieces.state === 'reading' && (client.pieces_count ?? 1) > 0 && (
              <p class="text-xs font-semibold text-slate-500" role="status">
                Lecture des pièces…
              </p>
            )}
            {pieces.state === 'unread' && <p class="text-xs font-semibold text-red-600">{PIECES_UNREAD}</p>}
          </div>
          <div class="flex gap-3">
            <button type="button" class="btn-dark flex items-center justify-center gap-2" onClick={() => onEdit(client)}>
              <Pencil size={14} />
              Modifier
            </button>
            <button
              type="button"
              class="flex flex-1 items-center justify-center gap-2 rounded-xl bg-red-600 px-4 py-3 text-xs font-black uppercase tracking-wider text-white hover:bg-red-700 active:scale-95"
              onClick={() => onDelete(client)}
            >
              <Trash2 size={14} />
              Supprimer client
            </button>
          </div>
        </div>
      )}
    </DialogFrame>
  );
}
