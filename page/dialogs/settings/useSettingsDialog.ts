import { useRef, useState } from 'preact/hooks';
import type { WorkingLists } from '../../screens/dataReload';
import type { useRatesAndTabs } from '../../screens/useRatesAndTabs';
import { loadAgencyIdentity, type AgencyIdentity, type AgencyKey } from '../../modes/agencyIdentity';
import { addCustomTab, removeCustomTab, type CustomTabDraft } from '../../modes/customTabEditing';
import { saveRatesTabsAndAgency, MESSAGE_SETTINGS_SAVED } from '../../modes/saveSettings';
import { nativeSettings } from '../../modes/settingsPort';
import { askConfirmation, showMessage } from '../messageCenter';
import { fillUntouched, useOpeningReads } from '../openingReads';
import { actionPasswordAdmits } from '../passwordGate/gateCheck';
import { saveActionPassword } from './actionPassword';
import { openingTexts, type RateTexts } from './openingTexts';
import type { NewTabBase, SettingsDialogProps } from './SettingsDialog';

interface SettingsDialogNeeds {
  rates: ReturnType<typeof useRatesAndTabs>;
  lists: WorkingLists;
  /** The data reload of the main screen. */
  reload: () => Promise<void>;
  /** Told when a custom tab is taken away, so that the current tab can leave it. */
  onTabRemoved: (id: string) => void;
}

function logged(what: string) {
  return (failure: unknown) => console.error(`VORA : ${what} impossible.`, failure);
}

/**
 * What an opening reads: the stored agency identity, and the rate texts of the
 * lists in use when the page's first rate and tab load was still on its way
 * as the dialog opened (null when it had already ended).
 */
interface OpeningRead {
  agency: AgencyIdentity;
  texts: RateTexts | null;
}

/** Touched when a custom tab is added or removed or one of their rate texts is typed. */
const CUSTOM_RATE_TEXTS = 'rateTexts';

/**
 * The settings dialog's state on the main screen. The agency fields edit the
 * page's held agency identity and the custom tabs are those in use, so both
 * outlive the dialog; the new tab's name and base keep their values between
 * openings; the rate texts and the password field are filled at each opening.
 * The reads of an opening fill only the fields not typed into since it opened.
 */
export function useSettingsDialog({ rates, lists, reload, onTabRemoved }: SettingsDialogNeeds) {
  const [open, setOpen] = useState(false);
  const [motoText, setMotoText] = useState('');
  const [bikeText, setBikeText] = useState('');
  const [rateTexts, setRateTexts] = useState<Record<string, string>>({});
  const [password, setPassword] = useState('');
  const [currentPassword, setCurrentPassword] = useState('');
  const [newTabName, setNewTabName] = useState('');
  const [newTabBase, setNewTabBase] = useState<NewTabBase>('moto');
  const saving = useRef(false);
  const openings = useOpeningReads<OpeningRead>();
  rates.agencyTyped.current = () => openings.touched;

  const showTexts = (texts: RateTexts, touched: ReadonlySet<string>) => {
    if (!touched.has('motoText')) setMotoText(texts.motoText);
    if (!touched.has('bikeText')) setBikeText(texts.bikeText);
    if (!touched.has(CUSTOM_RATE_TEXTS)) setRateTexts(texts.rateTexts);
  };

  const openDialog = () => {
    showTexts(openingTexts(rates, rates.customTabs), new Set());
    setPassword('');
    setCurrentPassword('');
    setOpen(true);
    const agency = loadAgencyIdentity(nativeSettings);
    agency.catch(logged('lecture de l’identité de l’agence'));
    const firstLoad = rates.firstLoadPending() ? rates.firstLoad.then((loaded) => loaded && openingTexts(loaded, loaded.customTabs)) : null;
    const read = Promise.all([agency, firstLoad]).then(([identity, texts]) => ({ agency: identity, texts }));
    openings.begin(read, (answer, touched) => {
      rates.setAgency((shown) => fillUntouched(shown, answer.agency, touched));
      if (answer.texts) showTexts(answer.texts, touched);
    });
  };
  const changeActionPassword = async () => {
    const steps = {
      admits: (current: string) => actionPasswordAdmits(current, nativeSettings),
      write: nativeSettings.write,
      show: (text: string) => void showMessage(text),
    };
    // The former password admits nothing once changed: it is not left in the field.
    if (await saveActionPassword(currentPassword, password, steps)) setCurrentPassword('');
  };
  const close = () => {
    openings.end();
    setOpen(false);
  };

  const draft = (): CustomTabDraft => ({ customTabs: rates.customTabs, rateTexts });
  const applyDraft = (edited: CustomTabDraft) => {
    openings.touch(CUSTOM_RATE_TEXTS);
    rates.setCustomTabs(edited.customTabs);
    setRateTexts(edited.rateTexts);
  };

  const add = () => {
    const outcome = addCustomTab(draft(), newTabName, newTabBase, rates);
    if (!outcome.ok) {
      void showMessage(outcome.message);
      return;
    }
    applyDraft(outcome.draft);
    setNewTabName('');
  };

  const remove = async (id: string) => {
    const edited = await removeCustomTab(draft(), id, lists, askConfirmation);
    if (!edited) return;
    applyDraft(edited);
    onTabRemoved(id);
  };

  const save = async () => {
    if (saving.current) return;
    saving.current = true;
    try {
      // Pressed before the opening's reads answered: they fill what was not typed first.
      const { answer, touched } = await openings.settled();
      const shown = { motoText, bikeText, rateTexts };
      const texts = answer?.texts ? fillUntouched(shown, answer.texts, touched) : shown;
      const agency = answer ? fillUntouched(rates.agency, answer.agency, touched) : rates.agency;
      const outcome = await saveRatesTabsAndAgency({ ...texts, customTabs: rates.customTabs, agency }, nativeSettings);
      if (!outcome.ok) {
        void showMessage(outcome.message);
        return;
      }
      rates.setMotoList(outcome.motoList);
      rates.setBikeList(outcome.bikeList);
      rates.setCustomTabs(outcome.customTabs);
      rates.setAgency(agency);
      openings.end();
      setOpen(false);
      // Like every write, followed by the data reload: what another program wrote meanwhile shows too.
      await reload().catch(logged('rechargement des listes'));
      void showMessage(MESSAGE_SETTINGS_SAVED);
    } finally {
      saving.current = false;
    }
  };

  const reloadAll = async () => {
    await Promise.all([reload().catch(logged('rechargement des listes')), rates.load().catch(logged('chargement des tarifs et onglets'))]);
  };

  const dialog: SettingsDialogProps = {
    open,
    agency: rates.agency,
    onAgencyChange: (key: AgencyKey, text: string) => {
      openings.touch(key);
      rates.setAgency((agency) => ({ ...agency, [key]: text }));
    },
    motoText,
    bikeText,
    onMotoText: (text) => {
      openings.touch('motoText');
      setMotoText(text);
    },
    onBikeText: (text) => {
      openings.touch('bikeText');
      setBikeText(text);
    },
    customTabs: rates.customTabs,
    rateTexts,
    onRateText: (id, text) => {
      openings.touch(CUSTOM_RATE_TEXTS);
      setRateTexts((texts) => ({ ...texts, [id]: text }));
    },
    newTabName,
    newTabBase,
    onNewTabName: setNewTabName,
    onNewTabBase: setNewTabBase,
    onAdd: add,
    onRemove: (id) => void remove(id),
    currentPassword,
    onCurrentPassword: setCurrentPassword,
    password,
    onPassword: setPassword,
    onSavePassword: () => void changeActionPassword(),
    onSave: () => void save(),
    onClose: close,
    reload,
    reloadAll,
  };
  return { open: openDialog, dialog };
}
