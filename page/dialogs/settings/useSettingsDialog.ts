import { useRef, useState } from 'preact/hooks';
import type { WorkingLists } from '../../screens/dataReload';
import type { useRatesAndTabs } from '../../screens/useRatesAndTabs';
import { loadAgencyIdentity, type AgencyKey } from '../../modes/agencyIdentity';
import { addCustomTab, removeCustomTab, type CustomTabDraft } from '../../modes/customTabEditing';
import { saveRatesTabsAndAgency, MESSAGE_SETTINGS_SAVED } from '../../modes/saveSettings';
import { nativeSettings } from '../../modes/settingsPort';
import { askConfirmation, showMessage } from '../messageCenter';
import { saveActionPassword } from './actionPassword';
import { openingTexts } from './openingTexts';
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
 * The settings dialog's state on the main screen. The agency fields edit the
 * page's held agency identity and the custom tabs are those in use, so both
 * outlive the dialog; the new tab's name and base keep their values between
 * openings; the rate texts and the password field are filled at each opening.
 */
export function useSettingsDialog({ rates, lists, reload, onTabRemoved }: SettingsDialogNeeds) {
  const [open, setOpen] = useState(false);
  const [motoText, setMotoText] = useState('');
  const [bikeText, setBikeText] = useState('');
  const [rateTexts, setRateTexts] = useState<Record<string, string>>({});
  const [password, setPassword] = useState('');
  const [newTabName, setNewTabName] = useState('');
  const [newTabBase, setNewTabBase] = useState<NewTabBase>('moto');
  const saving = useRef(false);

  const openDialog = () => {
    const texts = openingTexts(rates, rates.customTabs);
    setMotoText(texts.motoText);
    setBikeText(texts.bikeText);
    setRateTexts(texts.rateTexts);
    setPassword('');
    setOpen(true);
    loadAgencyIdentity(nativeSettings).then(rates.setAgency, logged('lecture de l’identité de l’agence'));
  };
  const close = () => setOpen(false);

  const draft = (): CustomTabDraft => ({ customTabs: rates.customTabs, rateTexts });
  const applyDraft = (edited: CustomTabDraft) => {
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
      const outcome = await saveRatesTabsAndAgency(
        { motoText, bikeText, customTabs: rates.customTabs, rateTexts, agency: rates.agency },
        nativeSettings,
      );
      if (!outcome.ok) {
        void showMessage(outcome.message);
        return;
      }
      rates.setMotoList(outcome.motoList);
      rates.setBikeList(outcome.bikeList);
      rates.setCustomTabs(outcome.customTabs);
      setOpen(false);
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
    onAgencyChange: (key: AgencyKey, text: string) => rates.setAgency((agency) => ({ ...agency, [key]: text })),
    motoText,
    bikeText,
    onMotoText: setMotoText,
    onBikeText: setBikeText,
    customTabs: rates.customTabs,
    rateTexts,
    onRateText: (id, text) => setRateTexts((texts) => ({ ...texts, [id]: text })),
    newTabName,
    newTabBase,
    onNewTabName: setNewTabName,
    onNewTabBase: setNewTabBase,
    onAdd: add,
    onRemove: (id) => void remove(id),
    password,
    onPassword: setPassword,
    onSavePassword: () => void saveActionPassword(password, { write: nativeSettings.write, show: (text) => void showMessage(text) }),
    onSave: () => void save(),
    onClose: close,
    reload,
    reloadAll,
  };
  return { open: openDialog, dialog };
}
