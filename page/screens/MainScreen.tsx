import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'preact/hooks';
import type { Client, Dossier } from '../calc/records';
import { CashJournalDialog } from '../dialogs/cashJournal/CashJournalDialog';
import { useCashJournal } from '../dialogs/cashJournal/useCashJournal';
import { ClientForm } from '../dialogs/clientForm/ClientForm';
import { useClientForm } from '../dialogs/clientForm/useClientForm';
import { ClientViewer } from '../dialogs/clientViewer/ClientViewer';
import { deleteClient } from '../dialogs/clientViewer/deleteClient';
import { useClientViewer } from '../dialogs/clientViewer/useClientViewer';
import { deleteDossier, undoLastChange } from '../dialogs/dossierActions';
import { DossierForm } from '../dialogs/dossierForm/DossierForm';
import { useDossierForm } from '../dialogs/dossierForm/useDossierForm';
import { GateCenterDialog } from '../dialogs/passwordGate/GateCenterDialog';
import { PasswordGate } from '../dialogs/passwordGate/PasswordGate';
import { usePasswordGate } from '../dialogs/passwordGate/usePasswordGate';
import { DamagedStoreDialog } from '../dialogs/copies/DamagedStoreDialog';
import { SecondFolderLine } from '../dialogs/copies/SecondFolderLine';
import { MessageDialog } from '../dialogs/MessageDialog';
import { PaymentDialog } from '../dialogs/payment/PaymentDialog';
import { usePaymentDialog } from '../dialogs/payment/usePaymentDialog';
import { SettingsDialog } from '../dialogs/settings/SettingsDialog';
import { ShortcutListDialog } from '../dialogs/shortcutList/ShortcutListDialog';
import { useSettingsDialog } from '../dialogs/settings/useSettingsDialog';
import { currentTabAfterRemoval } from '../modes/customTabEditing';
import { modeByKey, type ModeKey } from '../modes/modeTable';
import { DEFAULT_SELECTED_RATE, firstRateOfTab } from '../modes/rates';
import { currentTabObject } from '../modes/tabs';
import { printCessionAttestation } from '../print/printCessionAttestation';
import { printContract } from '../print/printContract';
import { printDossierSummary } from '../print/printDossierSummary';
import { printPaymentReceipt } from '../receipt/printPaymentReceipt';
import { askDossiersBack, type AskedReadBack } from './askedReadBack';
import { clientsOfTab } from './clientCardsList';
import { selectedRateAfterListChange, type EarlyRateChoice } from './earlyRateChoice';
import { useHistoryState } from './history/useHistoryState';
import { LateNotice } from './arrears/LateNotice';
import { FleetRegister } from './fleet/FleetRegister';
import { PaperAlertLine } from './fleet/PaperAlertLine';
import { useFleetOpening } from './fleet/useFleetOpening';
import { useVehicleList } from './fleet/useVehicleList';
import { vehicleChoiceField } from './fleet/VehicleChoice';
import { HomeScreen } from './HomeScreen';
import { ModeScreen, type ModeCommands } from './ModeScreen';
import { installRepaintOnFocus } from './repaintOnFocus';
import { focusHistoryPanel, focusHistoryToggle, focusSearch, focusedRowDossierId } from './screenFocus';
import { useRatesAndTabs } from './useRatesAndTabs';
import { useShortcuts } from './useShortcuts';
import { readChosenDossiers } from './dataReload';
import { DepositDialog } from './deposits/DepositDialog';
import { HeldDepositsDialog } from './deposits/HeldDepositsDialog';
import { ContractOffer } from './deposits/ContractOffer';
import { useDepositDialog } from './deposits/useDepositDialog';
import { useWorkingLists } from './useWorkingLists';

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
  const [shortcutsOpen, setShortcutsOpen] = useState(false);
  const [arrearsShown, setArrearsShown] = useState(false);
  // Set by the history's key: the panel takes focus once drawn.
  const historyFocusPending = useRef(false);
  const { lists, reload, reloadDossiers } = useWorkingLists();
  // Until the first reading has answered, the screen says it is loading rather than showing an empty store.
  const [firstReading, setFirstReading] = useState(true);
  const clientForm = useClientForm(reload);
  const clientViewer = useClientViewer(lists.clients);
  const removeClient = (client: Client) => void deleteClient(client.id, { reload, deleted: clientViewer.closeIfShowing });
  const history = useHistoryState();
  const payment = usePaymentDialog(reloadDossiers);
  const journal = useCashJournal();
  const [heldDepositsOpen, setHeldDepositsOpen] = useState(false);
  // A rate chosen before the first load of the lists ends outlives that load.
  const earlyRateChoice = useRef<EarlyRateChoice | null>(null);
  const initialRate = useCallback((rate: number) => {
    if (!earlyRateChoice.current) setSelectedRate(rate);
  }, []);
  const rates = useRatesAndTabs(initialRate);
  const settings = useSettingsDialog({
    rates,
    lists,
    reload,
    onTabRemoved: (id) => setCurrentTab((current) => currentTabAfterRemoval(current, id)),
  });
  const form = useDossierForm();
  const deposits = useDepositDialog(reloadDossiers, () => rates.agency);
  const openContract = (dossier: Dossier) => void printContract({ dossier, clients: lists.clients, agency: rates.agency });
  // Offered once a new dossier is saved; printed from its record read back, with its deposit.
  const [createdDossier, setCreatedDossier] = useState<number | null>(null);
  const contractOfCreated = (dossierId: number) => setCreatedDossier(dossierId);
  const printCreatedContract = async (dossierId: number) => {
    setCreatedDossier(null);
    const read = await readChosenDossiers([dossierId]).catch(() => null);
    const dossier = read?.find((candidate) => candidate.id === dossierId);
    if (dossier) openContract(dossier);
  };
  const gate = usePasswordGate((action, dossier) => {
    // Both touch this dossier alone, which alone is read back.
    const readBack = { askReadBack: () => askDossiersBack([dossier.id]), reload: (asked: AskedReadBack) => reloadDossiers([dossier.id], asked) };
    if (action === 'delete') void deleteDossier(dossier.id, readBack);
    else if (action === 'undo') void undoLastChange(dossier.id, readBack);
    else if (openMode) {
      // An edit works at the dossier's own rate.
      if (Number(dossier.daily_rate)) chooseRate(Number(dossier.daily_rate));
      form.openForEdit(dossier, openMode);
    }
  });
  const formMode = useRef<ModeKey | null>(null);
  const fleet = useFleetOpening();
  const formVehicles = useVehicleList(form.open);

  function chooseRate(rate: number) {
    if (openMode && rates.firstLoadPending()) earlyRateChoice.current = { mode: openMode, tab: currentTab, rate };
    setSelectedRate(rate);
  }

  useEffect(() => {
    reload()
      .catch((failure) => console.error('VORA : chargement des listes impossible.', failure))
      .finally(() => setFirstReading(false));
    rates.load().catch((failure) => {
      earlyRateChoice.current = null;
      console.error('VORA : chargement des tarifs et onglets impossible.', failure);
    });
    return installRepaintOnFocus();
  }, []);

  // In the sale mode the selected rate follows the current tab and the lists in use,
  // set before the screen is painted so that a stale rate never shows.
  // The dossier entry follows them too: aimed at the current tab and rate, without a client.
  useLayoutEffect(() => {
    const modeChanged = formMode.current !== openMode;
    formMode.current = openMode;
    if (openMode === null) return;
    let rate = selectedRate;
    if (openMode === 'sale') {
      const tab = currentTabObject('sale', rates.customTabs, currentTab);
      const lists = { motoList: rates.motoList, bikeList: rates.bikeList };
      rate = selectedRateAfterListChange(earlyRateChoice.current, { mode: openMode, tab: currentTab }, firstRateOfTab(tab, lists));
      setSelectedRate(rate);
    }
    if (!rates.firstLoadPending()) earlyRateChoice.current = null;
    form.aimAtScreen({ mode: openMode, currentTab, selectedRate: rate }, modeChanged);
  }, [openMode, currentTab, rates.motoList, rates.bikeList, rates.customTabs]);

  const switchMode = useCallback((mode: ModeKey | null) => {
    earlyRateChoice.current = null;
    setOpenMode(mode);
    if (mode) setCurrentTab(modeByKey(mode).entryTab);
    setDossierSearch('');
    setClientSearch('');
    setAllRates(false);
    setHistoryShown(false);
    setClosedShown(false);
    setArrearsShown(false);
  }, []);

  const commands: ModeCommands = {
    goHome: () => switchMode(null),
    openShortcuts: () => setShortcutsOpen(true),
    openSettings: settings.open,
    selectTab: (tab) => {
      earlyRateChoice.current = null;
      setCurrentTab(tab);
    },
    selectRate: (rate) => {
      chooseRate(rate);
      setAllRates(false);
    },
    showAllRates: () => setAllRates(true),
    searchDossiers: setDossierSearch,
    searchClients: setClientSearch,
    toggleHistory: () => setHistoryShown((shown) => !shown),
    openJournal: journal.open,
    history: history.actions,
    reloadLists: reload,
    toggleClosed: () => setClosedShown((shown) => !shown),
    newDossier: () => {
      if (openMode) void form.openNew({ mode: openMode, currentTab, selectedRate }, reload);
    },
    addClient: () => clientForm.openNew(currentTab),
    viewClient: (client: Client) => clientViewer.openFor(client.id),
    editClient: clientForm.openFor,
    deleteClient: removeClient,
    onPayment: payment.open,
    onSummary: (dossier) => {
      if (openMode) void printDossierSummary({ dossier, clients: lists.clients, agency: rates.agency, modeTitle: modeByKey(openMode).title });
    },
    onReceipt: (movement) => {
      if (openMode) printPaymentReceipt({ movement, dossiers: lists.dossiers, agency: rates.agency, modeTitle: modeByKey(openMode).title });
    },
    onEdit: gate.openFor('edit'),
    onDelete: gate.openFor('delete'),
    onUndo: gate.openFor('undo'),
    onDeposit: deposits.openFor,
    onContract: openContract,
    toggleArrears: () => setArrearsShown((shown) => !shown),
    openFleet: () => fleet.open(false),
    onAttestation: (dossier) => void printCessionAttestation({ dossier, clients: lists.clients, agency: rates.agency }),
  };

  const openShortcutList = commands.openShortcuts;
  useShortcuts(
    {
      search: focusSearch,
      newDossier: commands.newDossier,
      payment: () => {
        const id = focusedRowDossierId();
        const dossier = lists.dossiers.find((candidate) => candidate.id === id);
        if (dossier) payment.open(dossier);
      },
      history: () => {
        if (historyShown) {
          setHistoryShown(false);
          focusHistoryToggle();
        } else {
          historyFocusPending.current = true;
          setHistoryShown(true);
        }
      },
      shortcutList: openShortcutList,
    },
    openMode !== null,
  );
  useEffect(() => {
    if (!historyShown || !historyFocusPending.current) return;
    historyFocusPending.current = false;
    focusHistoryPanel();
  }, [historyShown]);

  const tabLabel = openMode ? currentTabObject(openMode, rates.customTabs, currentTab).label : undefined;
  const overlays = (
    <>
      <SettingsDialog {...settings.dialog} />
      <PaymentDialog {...payment.dialog} />
      <CashJournalDialog {...journal.dialog} onHeldDeposits={() => setHeldDepositsOpen(true)} />
      <HeldDepositsDialog open={heldDepositsOpen} onClose={() => setHeldDepositsOpen(false)} />
      <DepositDialog {...deposits.dialog} />
      <ContractOffer dossierId={createdDossier} onPrint={(id) => void printCreatedContract(id)} onClose={() => setCreatedDossier(null)} />
      {openMode && (
        <DossierForm
          open={form.open}
          editing={form.edited !== null}
          mode={openMode}
          modeTitle={modeByKey(openMode).title}
          tabLabel={tabLabel ?? ''}
          tabClients={clientsOfTab(lists.clients, currentTab)}
          selectedRate={selectedRate}
          entry={form.entry}
          saving={form.saving}
          onChange={(change) => form.change(openMode, change)}
          onViewClient={clientViewer.openFor}
          onSubmit={() => void form.save({ mode: openMode, currentTab, selectedRate, clients: lists.clients }, reload, reloadDossiers, contractOfCreated)}
          deposit={form.deposit}
          onDepositChange={form.setDeposit}
          onClose={form.close}
          vehicleChoice={vehicleChoiceField({ vehicles: formVehicles.vehicles, tab: currentTab, entry: form.entry, onChange: (change) => form.change(openMode, change) })}
        />
      )}
      {openMode && (
        <ClientViewer open={clientViewer.open} client={clientViewer.client} pieces={clientViewer.pieces} onEdit={clientForm.openFor} onDelete={removeClient} onClose={clientViewer.close} />
      )}
      {openMode && (
        <ClientForm
          open={clientForm.open}
          tabLabel={tabLabel ?? ''}
          entry={clientForm.entry}
          onChange={clientForm.change}
          onAddFiles={(files) => void clientForm.addFiles(files)}
          onRemovePiece={clientForm.removePiece}
          onSubmit={() => void clientForm.save(currentTab)}
          onClose={clientForm.close}
        />
      )}
      <FleetRegister
        open={fleet.shown}
        alertsOnly={fleet.alertsOnly}
        dossiers={lists.dossiers}
        customTabs={rates.customTabs}
        currentTab={currentTab}
        onClose={fleet.close}
        onChanged={fleet.changed}
      />
      <PasswordGate {...gate.dialog} />
      <GateCenterDialog />
      <ShortcutListDialog open={shortcutsOpen} onClose={() => setShortcutsOpen(false)} />
      <SecondFolderLine settingsOpen={settings.dialog.open} />
      <DamagedStoreDialog reloadAll={settings.dialog.reloadAll} />
      <MessageDialog />
    </>
  );

  if (openMode === null) {
    return (
      <HomeScreen
        onOpenMode={switchMode}
        onOpenSettings={commands.openSettings}
        onOpenShortcuts={openShortcutList}
        onOpenFleet={commands.openFleet}
        notice={
          <>
            <LateNotice
              onOpen={(mode) => {
                switchMode(mode);
                setArrearsShown(true);
              }}
            />
            <PaperAlertLine generation={fleet.generation} onOpen={() => fleet.open(true)} />
          </>
        }
      >
        {overlays}
      </HomeScreen>
    );
  }
  const view = {
    mode: openMode,
    ...lists,
    loading: firstReading,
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
    arrearsShown,
    agency: rates.agency,
  };
  return (
    <ModeScreen view={view} commands={commands}>
      {overlays}
    </ModeScreen>
  );
}
