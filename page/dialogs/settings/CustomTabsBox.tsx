import type { CustomTab } from '../../modes/tabs';
import { LabelledInput } from '../blocks';
import { rateText } from './openingTexts';
import type { NewTabBase } from './SettingsDialog';

interface CustomTabsBoxProps {
  customTabs: CustomTab[];
  rateTexts: Record<string, string>;
  onRateText: (id: string, text: string) => void;
  newTabName: string;
  newTabBase: NewTabBase;
  onNewTabName: (text: string) => void;
  onNewTabBase: (base: NewTabBase) => void;
  onAdd: () => void;
  onRemove: (id: string) => void;
}

function NewTabRow({ newTabName, newTabBase, onNewTabName, onNewTabBase, onAdd }: CustomTabsBoxProps) {
  return (
    <div class="flex flex-col gap-2 md:flex-row">
      <input
        class="input-dark min-w-0 flex-1"
        type="text"
        aria-label="Nom du nouvel onglet"
        placeholder="Ex : TUCTUC, VOITURE..."
        value={newTabName}
        onInput={(event) => onNewTabName(event.currentTarget.value)}
      />
      <select
        class="input-dark"
        aria-label="Base du nouvel onglet"
        value={newTabBase}
        onChange={(event) => onNewTabBase(event.currentTarget.value === 'bicyclette' ? 'bicyclette' : 'moto')}
      >
        <option value="moto">Base moto</option>
        <option value="bicyclette">Base bicyclette</option>
      </select>
      <button type="button" class="primary-action rounded-xl px-5 py-3 text-sm font-black" onClick={onAdd}>
        Ajouter
      </button>
    </div>
  );
}

function TabRow({ tab, text, onRateText, onRemove }: { tab: CustomTab; text: string; onRateText: (text: string) => void; onRemove: () => void }) {
  return (
    <div class="flex flex-col gap-2 rounded-xl border border-slate-200 bg-white/80 p-3 md:flex-row md:items-end" data-testid="custom-tab-row">
      <strong class="min-w-[8rem] pb-3 font-black uppercase">{tab.label}</strong>
      <div class="flex-1">
        <LabelledInput caption="Tranches" value={text} onChange={onRateText} />
      </div>
      <button type="button" class="rounded-xl bg-red-600 px-4 py-3 text-sm font-black text-white hover:bg-red-700" onClick={onRemove}>
        Retirer
      </button>
    </div>
  );
}

/** The user's own tabs of the sale mode: the new tab's row, then one row per tab. */
export function CustomTabsBox(props: CustomTabsBoxProps) {
  return (
    <section class="flex flex-col gap-3 rounded-2xl border border-slate-200 bg-slate-50/70 p-4" data-testid="custom-tabs-box">
      <h3 class="text-sm font-black">Onglets personnalisés pour VENTE LOCATION</h3>
      <NewTabRow {...props} />
      {props.customTabs.map((tab, index) => (
        // Stored custom tabs may repeat an id; the position keeps each row distinct.
        <TabRow
          key={`${index}:${tab.id}`}
          tab={tab}
          text={props.rateTexts[tab.id] ?? rateText(tab.rates)}
          onRateText={(text) => props.onRateText(tab.id, text)}
          onRemove={() => props.onRemove(tab.id)}
        />
      ))}
    </section>
  );
}
