import { useCallback, useEffect, useRef, useState } from 'preact/hooks';
import type { Client } from '../../calc/records';
import { piecesFromJson } from '../clientForm/attachments';
import { readClientRecord } from '../clientForm/clientRecord';
import { showMessage } from '../messageCenter';

export const PIECES_UNREAD = 'Pièces justificatives illisibles pour l’instant.';

/** The shown client's attachments: being read, read, or unreadable. */
export type ViewerPieces = { state: 'reading' } | { state: 'read'; pieces: string[] } | { state: 'unread' };

export const CLIENT_NOT_FOUND = 'Aucun renseignement client trouvé.';

/** The client of the loaded list with that id, both sides compared as text. */
export function findClient(clients: readonly Client[], clientId: number | string): Client | undefined {
  return clients.find((client) => String(client.id) === String(clientId));
}

/**
 * The client viewer's state on the mode screen: whether it is open and a copy
 * of the client taken when it opened (kept while the dialog fades out).
 * The lists carry clients without their attachments: each opening, and each
 * reload of the lists while it is open, reads the shown client whole.
 */
export function useClientViewer(clients: readonly Client[]) {
  const [open, setOpen] = useState(false);
  const [copy, setCopy] = useState<Client | null>(null);
  const shownId = useRef<string | null>(null);
  const [pieces, setPieces] = useState<ViewerPieces>({ state: 'reading' });
  const reading = useRef(0);

  const readPieces = useCallback((clientId: number) => {
    const serial = ++reading.current;
    readClientRecord(clientId).then(
      (record) => {
        if (reading.current === serial) setPieces({ state: 'read', pieces: piecesFromJson(record.pieces_json) });
      },
      () => {
        if (reading.current === serial) setPieces({ state: 'unread' });
      },
    );
  }, []);

  /** Opens the viewer on a client of the loaded list; an unknown id is told and opens nothing. */
  const openFor = (clientId: number | string) => {
    const client = findClient(clients, clientId);
    if (!client) {
      void showMessage(CLIENT_NOT_FOUND);
      return;
    }
    shownId.current = String(client.id);
    setCopy({ ...client });
    setPieces({ state: 'reading' });
    setOpen(true);
  };
  const close = useCallback(() => setOpen(false), []);
  /** Closes the viewer when it shows that client. */
  const closeIfShowing = useCallback((clientId: number) => {
    if (shownId.current === String(clientId)) setOpen(false);
  }, []);

  // A save made from the viewer shows at once: the loaded record wins over the copy.
  const client = copy ? findClient(clients, copy.id) ?? copy : null;
  // Read once the viewer shows the client, and again after each reload of the
  // lists (a save made from the viewer may have changed them).
  const listed = open && copy ? findClient(clients, copy.id) : undefined;
  useEffect(() => {
    if (listed && shownId.current === String(listed.id)) readPieces(listed.id);
  }, [listed]);
  return { open, client, pieces, openFor, close, closeIfShowing };
}
