import { useCallback, useEffect, useLayoutEffect, useState } from 'preact/hooks';
import type { Client, Dossier } from '../calc/records';
import { DialogSlots, type OpenDialog } from '../dialogs/DialogSlots';
import { MessageDialog } from '../dialogs/MessageDialog';
import { PaymentDialog } from '../dialogs/payment/PaymentDialog';
import { usePaymentDialog } from '../dialogs/payment/usePaymentDialog';
import { showMessage } from '../dialogs/messageCenter';
import { modeByKey, type ModeKey } from '../modes/modeTable';
import { DEFAULT_SELECTED_RATE, firstRateOfTab } from '../modes/rates';
import { currentTabObject } from '../modes/tabs';
import { useHistoryState } from './history/useHistoryState';
import { HomeScreen } from './HomeScreen';
import { ModeScreen, type ModeCommands } from './ModeScreen';
import { installRepaintOnFocus } from './repaintOnFocus';
import { useRatesAndTabs } from './useRatesAndTabs';
import { useWorkingLists } from './useWorkingLists';

export const SUMMARY_UNAVAILABLE = 'Le résumé imprimable du dossier n’est pas encore disponible.';

/** The whole page: the home screen or the open mode's screen, with the page's working state. */
export function MainScreen() {
  const [openMode, setOpenMode] = useState<ModeKey | null>(null);
  const [currentTab, setCurrentTab] = useState('moto');
  const [selectedRate, setSelectedRate] = useState(DEFAULT_SELECTED_RATE);
  const [allRates, setAllRates] = useState(false);
  const [dossierSearch, setDossierSearch] = useState('');
  const [clientSearch, setClientSearch] = useState('');
  const [historyShown, setHistoryShown] = useState(false);
  const [closedShown, setClosedShown] = useState(false);
  const [dialogs, setDialogs] = useState<OpenDialog[]>([]);
  const { lists, reload } = useWorkingLists();
  const history = useHistoryState();
  const payment = usePaymentDialog(reload);
  const rates = useRatesAndTabs(setSelectedRate);

  useEffect(() => {
    reload().catch((failure) => console.error('VORA : chargement des listes impossible.', failure));
    rates.load().catch((failure) => console.error('VORA : chargement des tarifs et onglets impossible.', failure));
    return installRepaintOnFocus();
  }, []);

  // In the sale mode the selected rate follows the current tab and the lists in use,
  // set before the screen is painted so that a stale rate never shows.
  useLayoutEffect(() => {
    if (openMode !== 'sale') return;
    const tab = currentTabObject('sale', rates.customTabs, currentTab);
    setSelectedRate(firstRateOfTab(tab, { motoList: rates.motoList, bikeList: rates.bikeList }));
  }, [openMode, currentTab, rates.motoList, rates.bikeList, rates.customTabs]);

  const switchMode = useCallback((mode: ModeKey | null) => {
    setOpenMode(mode);
    if (mode) setCurrentTab(modeByKey(mode).entryTab);
    setDossierSearch('');
    setClientSearch('');
    setAllRates(false);
    setHistoryShown(false);
    setClosedShown(false);
  }, []);

  const openDialog = (dialog: OpenDialog) => setDialogs((open) => [...open.filter((d) => d.kind !== dialog.kind), dialog]);
  const closeDialog = (kind: OpenDialog['kind']) => setDialogs((open) => open.filter((d) => d.kind !== kind));
  const gate = (action: 'edit' | 'delete' | 'undo') => (dossier: Dossier) => openDialog({ kind: 'passwordGate', action, dossierId: dossier.id });

  const commands: ModeCommands = {
    goHome: () => switchMode(null),
    openSettings: () => openDialog({ kind: 'settings' }),
    selectTab: setCurrentTab,
    selectRate: (rate) => {
      setSelectedRate(rate);
      setAllRates(false);
    },
    showAllRates: () => setAllRates(true),
    searchDossiers: setDossierSearch,
    searchClients: setClientSearch,
    toggleHistory: () => setHistoryShown((shown) => !shown),
    history: history.actions,
    reloadLists: reload,
    toggleClosed: () => setClosedShown((shown) => !shown),
    newDossier: () => {
      reload().finally(() => openDialog({ kind: 'dossierForm', dossierId: null }));
    },
    addClient: () => openDialog({ kind: 'clientForm', clientId: null }),
    viewClient: (client: Client) => openDialog({ kind: 'clientViewer', clientId: client.id }),
    editClient: (client: Client) => openDialog({ kind: 'clientForm', clientId: client.id }),
    onPayment: payment.open,
    onSummary: () => void showMessage(SUMMARY_UNAVAILABLE),
    onEdit: gate('edit'),
    onDelete: gate('delete'),
    onUndo: gate('undo'),
  };

  const tabLabel = openMode ? currentTabObject(openMode, rates.customTabs, currentTab).label : undefined;
  const overlays = (
    <>
      <DialogSlots open={dialogs} subtitle={tabLabel} onClose={closeDialog} />
      <PaymentDialog {...payment.dialog} />
      <MessageDialog />
    </>
  );

  if (openMode === null) {
    return (
      <HomeScreen onOpenMode={switchMode} onOpenSettings={commands.openSettings}>
        {overlays}
      </HomeScreen>
    );
  }
  const view = {
    mode: openMode,
    ...lists,
    currentTab,
    motoList: rates.motoList,
    bikeList: rates.bikeList,
    customTabs: rates.customTabs,
    selectedRate,
    allRates,
    dossierSearch,
    clientSearch,
    historyShown,
    closedShown,
    history: history.state,
  };
  return (
    <ModeScreen view={view} commands={commands}>
      {overlays}
    </ModeScreen>
  );
}
