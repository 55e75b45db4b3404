import { useRef, useState } from 'preact/hooks';
import { requestJson } from '../../bridge/readJson';
import { todayDate } from '../../calc/dates';
import type { Dossier } from '../../calc/records';
import type { ModeKey } from '../../modes/modeTable';
import { askDossiersBack, type AskedReadBack } from '../../screens/askedReadBack';
import { askConfirmation, showMessage } from '../messageCenter';
import { fillUntouched, useOpeningReads } from '../openingReads';
import { DEPOSIT_SAVE_FAILED, depositBody, hasDeposit, NO_DEPOSIT, type DepositEntry } from '../../screens/deposits/depositEntry';
import { takeDeposit } from '../../screens/deposits/depositRequests';
import { aimEntryAtScreen, changeEntry, entryForModeChange, entryFromDossier, newDossierEntry, startEntry, type DossierEntry } from './dossierEntry';
import { SAVE_FAILED, saveRequest, type SaveContext } from './dossierSave';
import { takeoverDuesAtStart, takeoverDuesQuestion } from './takeoverDues';

function createdDossierId(data: unknown): number | null {
  const id = data && typeof data === 'object' ? (data as { id?: unknown }).id : undefined;
  return typeof id === 'number' && Number.isInteger(id) ? id : null;
}

/** Records the deposit taken with a new dossier, received today; the French reason when it is refused. */
async function takeNewDossierDeposit(dossierId: number, deposit: DepositEntry): Promise<string | null> {
  const outcome = await takeDeposit(dossierId, depositBody(deposit, todayDate()), DEPOSIT_SAVE_FAILED);
  return outcome.ok ? null : `Dossier enregistré, mais la caution ne l’a pas été : ${outcome.message}`;
}

export interface ScreenAim {
  mode: ModeKey;
  currentTab: string;
  selectedRate: number;
}

/**
 * The dossier entry, the dossier being edited and the form's open state, with
 * what changes them. While the form is open, the screen's lists arriving late
 * (a load that ends after the form opened) aim only the fields not typed into.
 */
export function useDossierForm() {
  const [entry, setEntry] = useState<DossierEntry>(() => startEntry());
  const [edited, setEdited] = useState<Dossier | null>(null);
  const [open, setOpen] = useState(false);
  const [saving, setSaving] = useState(false);
  const [deposit, setDeposit] = useState<DepositEntry>(NO_DEPOSIT);
  const busy = useRef(false);
  const openings = useOpeningReads<never>();

  const change = (mode: ModeKey, partial: Partial<DossierEntry>) => {
    openings.touch(...Object.keys(partial));
    setEntry((previous) => changeEntry(previous, partial, mode));
  };

  /** The screen's tab, rate lists, custom tabs or mode changed: the entry follows, except where typed into. */
  const aimAtScreen = (aim: ScreenAim, modeChanged: boolean) =>
    setEntry((previous) => {
      const aimed = modeChanged
        ? entryForModeChange(previous, aim.mode, aim.currentTab, aim.selectedRate)
        : aimEntryAtScreen(previous, aim.mode, aim.currentTab, aim.selectedRate);
      return fillUntouched(previous, aimed, openings.touched);
    });

  const close = () => {
    openings.end();
    setOpen(false);
  };

  const openNew = async (aim: ScreenAim, reload: () => Promise<void>) => {
    setEdited(null);
    setEntry(newDossierEntry(aim.mode, aim.currentTab, aim.selectedRate));
    setDeposit(NO_DEPOSIT);
    await reload().catch(() => undefined);
    openings.begin();
    setOpen(true);
  };

  const openForEdit = (dossier: Dossier, mode: ModeKey) => {
    setEdited(dossier);
    const recorded = entryFromDossier(dossier, mode);
    setEntry((previous) => changeEntry(previous, recorded, mode));
    // The dossier's own values stand as typed: a late load does not aim them elsewhere.
    openings.begin();
    openings.touch(...Object.keys(recorded));
    setOpen(true);
  };

  /**
   * Saves the entry; a modification is followed by reading back its dossier alone, a creation by the data reload.
   * A new dossier's deposit, when one is typed, is recorded right after it; then `created` is told its id.
   */
  const save = async (
    context: Omit<SaveContext, 'editedId'>,
    reload: () => Promise<void>,
    reloadDossiers: (ids: number[], asked?: AskedReadBack) => Promise<void>,
    created?: (dossierId: number) => void,
  ) => {
    if (busy.current) return;
    const request = saveRequest(entry, { ...context, editedId: edited ? edited.id : null });
    if ('refused' in request) {
      await showMessage(request.refused);
      return;
    }
    busy.current = true;
    setSaving(true);
    try {
      // A real start date long past makes the rest fall due at once: said, and confirmed, before saving.
      const dues = takeoverDuesAtStart(entry, { ...context, editedId: edited ? edited.id : null }, todayDate());
      if (dues && !(await askConfirmation(takeoverDuesQuestion(dues)))) return;
      const saved = requestJson(request.path, request.method, request.body).catch(() => null);
      // The core answers in the order asked: the edited dossier read right behind its modification is read
      // as modified, and comes without waiting for the page to take in the modification's answer first.
      const readBack = edited ? askDossiersBack([edited.id]) : undefined;
      const answer = await saved;
      if (!answer?.ok) {
        await showMessage(SAVE_FAILED);
        return;
      }
      const createdId = edited ? null : createdDossierId(answer.data);
      const depositFailure = createdId !== null && hasDeposit(deposit) ? await takeNewDossierDeposit(createdId, deposit) : null;
      close();
      setEdited(null);
      setEntry(newDossierEntry(context.mode, context.currentTab, context.selectedRate));
      setDeposit(NO_DEPOSIT);
      await (edited ? reloadDossiers([edited.id], readBack) : reload()).catch(() => undefined);
      if (depositFailure) await showMessage(depositFailure);
      if (createdId !== null) created?.(createdId);
    } finally {
      busy.current = false;
      setSaving(false);
    }
  };

  return { entry, edited, open, saving, change, aimAtScreen, openNew, openForEdit, save, close, deposit, setDeposit };
}
