import { useCallback, useRef, useState } from 'preact/hooks';
import type { Client } from '../../calc/records';
import { useOpeningReads } from '../openingReads';
import { blankClientEntry, entryFromClient, type ClientEntry } from './clientEntry';
import { readAttachments } from './readAttachments';
import { saveClient } from './saveClient';

export interface ClientFormState {
  open: boolean;
  /** The client being edited; none while creating. */
  edited: Client | null;
  entry: ClientEntry;
}

/**
 * The client form's state on the mode screen: open or not, the client being
 * edited and the entry. Each opening starts from a fresh entry; images still
 * being read when the form closes or opens again are dropped.
 */
export function useClientForm(reload: () => Promise<void>) {
  const [state, setState] = useState<ClientFormState>(() => ({ open: false, edited: null, entry: blankClientEntry('moto') }));
  const saving = useRef(false);
  const openings = useOpeningReads<never>();

  const openNew = useCallback((tabId: string) => {
    openings.begin();
    setState({ open: true, edited: null, entry: blankClientEntry(tabId) });
  }, []);
  const openFor = useCallback((client: Client) => {
    openings.begin();
    setState({ open: true, edited: client, entry: entryFromClient(client) });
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
    const read = await readAttachments(files);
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
      await saveClient(state.edited, state.entry, tabId, {
        closeForm: () => {
          openings.end();
          setState({ open: false, edited: null, entry: blankClientEntry(tabId) });
        },
        reload,
      });
    } finally {
      saving.current = false;
    }
  };

  return { ...state, openNew, openFor, close, change, addFiles, removePiece, save };
}
