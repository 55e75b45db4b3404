import { useCallback, useRef, useState } from 'preact/hooks';
import type { Client } from '../../calc/records';
import { showMessage } from '../messageCenter';
import { useOpeningReads } from '../openingReads';
import { piecesFromJson } from './attachments';
import { blankClientEntry, entryFromClient, type ClientEntry } from './clientEntry';
import { readClientRecord } from './clientRecord';
import { readAttachments } from './readAttachments';
import { piecesUnreadMessage, saveClient } from './saveClient';
import { shrinkAttachments } from './shrinkPhoto';

export interface ClientFormState {
  open: boolean;
  /** The client being edited; none while creating. */
  edited: Client | null;
  entry: ClientEntry;
  /** Whether the edited client's stored attachments are in the entry (always true while creating). */
  piecesRead: boolean;
}

/** The stored attachments first, then those added since the form opened. */
function withStoredPieces(entry: ClientEntry, stored: Client): ClientEntry {
  return { ...entry, pieces: [...piecesFromJson(stored.pieces_json), ...entry.pieces] };
}

/**
 * The client form's state on the mode screen: open or not, the client being
 * edited and the entry. Each opening starts from a fresh entry; images still
 * being read when the form closes or opens again are dropped.
 *
 * The lists carry clients without their attachments: opening on a client reads
 * it whole, and a save pressed before that read has answered waits for it, so
 * that the attachments are never sent back empty.
 */
export function useClientForm(reload: () => Promise<void>) {
  const [state, setState] = useState<ClientFormState>(() => ({ open: false, edited: null, entry: blankClientEntry('moto'), piecesRead: true }));
  const saving = useRef(false);
  const openings = useOpeningReads<Client>();

  const openNew = useCallback((tabId: string) => {
    openings.begin();
    setState({ open: true, edited: null, entry: blankClientEntry(tabId), piecesRead: true });
  }, []);
  const openFor = useCallback((client: Client) => {
    openings.begin(readClientRecord(client.id), (stored) =>
      setState((current) => ({ ...current, entry: withStoredPieces(current.entry, stored), piecesRead: true })),
    );
    setState({ open: true, edited: client, entry: { ...entryFromClient(client), pieces: [] }, piecesRead: false });
  }, []);
  const close = useCallback(() => {
    openings.end();
    setState((current) => ({ ...current, open: false }));
  }, []);
  const change = useCallback((fields: Partial<ClientEntry>) => setState((current) => ({ ...current, entry: { ...current.entry, ...fields } })), []);

  /** Appends the images of one choice, in the order chosen, once all are read. */
  const addFiles = useCallback(async (files: readonly Blob[]) => {
    if (files.length === 0) return;
    const opening = openings.mark();
    const chosen = await readAttachments(files);
    const read = chosen && (await shrinkAttachments(chosen));
    if (!read || !openings.isCurrent(opening)) return;
    setState((current) => ({ ...current, entry: { ...current.entry, pieces: [...current.entry.pieces, ...read] } }));
  }, []);

  /** Takes one attachment out of the entry; the client keeps it until the form is saved. */
  const removePiece = useCallback(
    (index: number) => setState((current) => ({ ...current, entry: { ...current.entry, pieces: current.entry.pieces.filter((_piece, at) => at !== index) } })),
    [],
  );

  const save = async (tabId: string) => {
    if (saving.current) return;
    saving.current = true;
    try {
      let entry = state.entry;
      if (!state.piecesRead) {
        const stored = (await openings.settled()).answer;
        if (!stored) {
          void showMessage(piecesUnreadMessage());
          return;
        }
        entry = withStoredPieces(entry, stored);
      }
      await saveClient(state.edited, entry, tabId, {
        closeForm: () => {
          openings.end();
          setState({ open: false, edited: null, entry: blankClientEntry(tabId), piecesRead: true });
        },
        reload,
      });
    } finally {
      saving.current = false;
    }
  };

  return { ...state, openNew, openFor, close, change, addFiles, removePiece, save };
}
