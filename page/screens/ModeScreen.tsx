import type { ComponentChildren } from 'preact';
import { useMemo } from 'preact/hooks';
import type { Client, Dossier, Movement } from '../calc/records';
import { todayDate } from '../calc/dates';
import { exportDossiersCsv } from '../csv/exportCsv';
import { ExportCsvButton } from '../csv/ExportCsvButton';
import { modeByKey, type ModeKey } from '../modes/modeTable';
import { ratesOfTab } from '../modes/rates';
import { currentTabObject, idsOfMode, tabsOfMode, type CustomTab } from '../modes/tabs';
import { ClientCards } from './ClientCards';
import { DossierTable } from './dossierTable/DossierTable';
import type { RowActions } from './dossierTable/DossierRow';
import { HistoryPanel } from './history/HistoryPanel';
import type { HistoryActions, HistoryState } from './history/useHistoryState';
import { ClosedContractsPanel } from './closedContracts/ClosedContractsPanel';
import { ArrearsPanel } from './arrears/ArrearsPanel';
import type { AgencyIdentity } from '../modes/agencyIdentity';
import { RateButtons } from './RateButtons';
import { SearchRow } from './SearchRow';
import { SummaryCards } from './SummaryCards';
import { TabBar } from './TabBar';
import { rowFigures, tableTotals } from './tableFigures';
import { TopBar } from './TopBar';
import { useSteadyCallbacks } from './useSteadyCallbacks';
import { modeCount, trancheCount, visibleDossiers } from './visibleDossiers';

export interface ModeView {
  mode: ModeKey;
  dossiers: Dossier[];
  clients: Client[];
  /** How many data reloads have been applied. */
  readCount: number;
  /** The first reading of the lists has not answered yet. */
  loading: boolean;
  currentTab: string;
  motoList: number[];
  bikeList: number[];
  customTabs: CustomTab[];
  selectedRate: number;
  allRates: boolean;
  dossierSearch: string;
  clientSearch: string;
  historyShown: boolean;
  closedShown: boolean;
  history: HistoryState;
  arrearsShown: boolean;
  agency: AgencyIdentity;
}

export interface ModeCommands extends RowActions {
  goHome: () => void;
  openShortcuts: () => void;
  openSettings: () => void;
  selectTab: (id: string) => void;
  selectRate: (rate: number) => void;
  showAllRates: () => void;
  searchDossiers: (text: string) => void;
  searchClients: (text: string) => void;
  toggleHistory: () => void;
  openJournal: () => void;
  history: HistoryActions;
  /** The data reload, run after the history's deletions. */
  reloadLists: () => Promise<void>;
  toggleClosed: () => void;
  newDossier: () => void;
  addClient: () => void;
  viewClient: (client: Client) => void;
  editClient: (client: Client) => void;
  deleteClient: (client: Client) => void;
  /** Prints the receipt of a payment of the history. */
  onReceipt: (movement: Movement) => void;
  toggleArrears: () => void;
  /** Opens the register of the fleet ("Parc"). */
  openFleet: () => void;
  /** Prints the handover attestation of a closed sale-rental that held a vehicle. */
  onAttestation: (dossier: Dossier) => void;
}

function totalsHeading(view: ModeView): string {
  if (view.mode !== 'sale') return 'Totaux de cette interface';
  return view.allRates ? 'Totaux de tous les versements affichés' : 'Totaux de la tranche affichée';
}

export function ModeScreen({ view, commands, children }: { view: ModeView; commands: ModeCommands; children?: ComponentChildren }) {
  const mode = modeByKey(view.mode);
  const tab = currentTabObject(view.mode, view.customTabs, view.currentTab);
  const today = todayDate();
  // The table and the client cards are drawn again only when what they show changes, not each
  // time a dialog opens or closes over them (a few thousand dossiers make that a visible wait).
  const { rows, totals, caption } = useMemo(() => {
    const filter = { mode: view.mode, currentTab: view.currentTab, selectedRate: view.selectedRate, allRates: view.allRates, searchText: view.dossierSearch };
    const shown = visibleDossiers(view.dossiers, filter).map((dossier) => rowFigures(dossier, view.mode, today));
    return {
      rows: shown,
      totals: tableTotals(shown),
      caption: {
        heading: totalsHeading(view),
        trancheCount: trancheCount(view.dossiers, filter),
        modeCount: modeCount(view.dossiers, idsOfMode(view.mode, view.customTabs)),
      },
    };
  }, [view.dossiers, view.mode, view.currentTab, view.selectedRate, view.allRates, view.dossierSearch, view.customTabs, today]);
  const rowActions = useSteadyCallbacks({
    onPayment: commands.onPayment,
    onSummary: commands.onSummary,
    onEdit: commands.onEdit,
    onDelete: commands.onDelete,
    onUndo: commands.onUndo,
    onDeposit: commands.onDeposit,
    onContract: commands.onContract,
  });
  const table = useMemo(
    () => <DossierTable mode={view.mode} rows={rows} totals={totals} caption={caption} actions={rowActions} loading={view.loading} />,
    [view.mode, rows, totals, caption, rowActions, view.loading],
  );
  const cardActions = useSteadyCallbacks({
    onSearch: commands.searchClients,
    onAdd: commands.addClient,
    onView: commands.viewClient,
    onEdit: commands.editClient,
    onDelete: commands.deleteClient,
  });
  const cards = useMemo(
    () => <ClientCards clients={view.clients} loading={view.loading} tabId={view.currentTab} tabLabel={tab.label} searchText={view.clientSearch} {...cardActions} />,
    [view.clients, view.loading, view.currentTab, tab.label, view.clientSearch, cardActions],
  );

  return (
    <div class={`${mode.themeClass} flex h-screen flex-col`} data-mode={view.mode}>
      <TopBar mode={mode} onBack={commands.goHome} onOpenSettings={commands.openSettings} onOpenShortcuts={commands.openShortcuts} onOpenFleet={commands.openFleet} />
      <main class="custom-scrollbar flex-1 overflow-y-auto">
        <div class="mx-auto flex max-w-7xl flex-col gap-4 px-4 py-5">
          {cards}
          <SummaryCards mode={view.mode} selectedRate={view.selectedRate} shownCount={rows.length} totals={totals} loading={view.loading} />
          <TabBar tabs={tabsOfMode(view.mode, view.customTabs)} currentTab={view.currentTab} onSelect={commands.selectTab} />
          {view.mode === 'sale' && (
            <RateButtons
              rates={ratesOfTab(tab, { motoList: view.motoList, bikeList: view.bikeList })}
              selectedRate={view.selectedRate}
              allRates={view.allRates}
              onSelectRate={commands.selectRate}
              onShowAllRates={commands.showAllRates}
            />
          )}
          <SearchRow
            searchText={view.dossierSearch}
            onSearch={commands.searchDossiers}
            historyShown={view.historyShown}
            onToggleHistory={commands.toggleHistory}
            onOpenJournal={commands.openJournal}
            onToggleClosed={commands.toggleClosed}
            onNewDossier={commands.newDossier}
            arrearsShown={view.arrearsShown}
            onToggleArrears={commands.toggleArrears}
          />
          {view.arrearsShown && (
            <ArrearsPanel
              mode={view.mode}
              modeTitle={mode.title}
              agency={view.agency}
              dossiers={view.dossiers}
              searchText={view.dossierSearch}
              onPayment={commands.onPayment}
            />
          )}
          {view.historyShown && (
            <HistoryPanel
              readCount={view.readCount}
              modeIds={idsOfMode(view.mode, view.customTabs)}
              state={view.history}
              actions={commands.history}
              reload={commands.reloadLists}
              onReceipt={commands.onReceipt}
            />
          )}
          {view.closedShown && (
            <ClosedContractsPanel dossiers={view.dossiers} modeIds={idsOfMode(view.mode, view.customTabs)} onSummary={commands.onSummary} onAttestation={commands.onAttestation} />
          )}
          <div class="flex justify-end">
            <ExportCsvButton testId="dossiers-csv" onExport={() => exportDossiersCsv(view.mode, rows, totals)} />
          </div>
          {table}
        </div>
      </main>
      {children}
    </div>
  );
}
