import { useCallback, useRef, useState } from 'preact/hooks';
import type { Client } from '../../calc/records';
import { showMessage } from '../messageCenter';

export const CLIENT_NOT_FOUND = 'Aucun renseignement client trouvé.';

/** The client of the loaded list with that id, both sides compared as text. */
export function findClient(clients: readonly Client[], clientId: number | string): Client | undefined {
  return clients.find((client) => String(client.id) === String(clientId));
}

/**
 * The client viewer's state on the mode screen: whether it is open and a copy
 * of the client taken when it opened (kept while the dialog fades out).
 */
export function useClientViewer(clients: readonly Client[]) {
  const [open, setOpen] = useState(false);
  const [copy, setCopy] = useState<Client | null>(null);
  const shownId = useRef<string | null>(null);

  /** Opens the viewer on a client of the loaded list; an unknown id is told and opens nothing. */
  const openFor = (clientId: number | string) => {
    const client = findClient(clients, clientId);
    if (!client) {
      void showMessage(CLIENT_NOT_FOUND);
      return;
    }
    shownId.current = String(client.id);
    setCopy({ ...client });
    setOpen(true);
  };
  const close = useCallback(() => setOpen(false), []);
  /** Closes the viewer when it shows that client. */
  const closeIfShowing = useCallback((clientId: number) => {
    if (shownId.current === String(clientId)) setOpen(false);
  }, []);

  // A save made from the viewer shows at once: the loaded record wins over the copy.
  const client = copy ? findClient(clients, copy.id) ?? copy : null;
  return { open, client, openFor, close, closeIfShowing };
}
