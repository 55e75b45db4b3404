import { X } from 'lucide-preact';
import { LabelledInput } from '../../dialogs/blocks';
import { DialogFrame } from '../../dialogs/DialogFrame';
import { CHOSEN_STATUSES } from './fleetRecords';
import type { FleetTab } from './fleetTabs';
import { SelectField } from './SelectField';
import type { VehicleDraft } from './vehicleDraft';

export interface VehicleFormProps {
  open: boolean;
  editing: boolean;
  /** A ceded vehicle keeps its status: the list is not offered. */
  ceded: boolean;
  draft: VehicleDraft;
  tabs: readonly FleetTab[];
  saving: boolean;
  onChange: (change: Partial<VehicleDraft>) => void;
  onSubmit: () => void;
  onClose: () => void;
}

/** Adds a vehicle to the register or changes one. */
export function VehicleForm({ open, editing, ceded, draft, tabs, saving, onChange, onSubmit, onClose }: VehicleFormProps) {
  const title = editing ? 'Modifier le véhicule' : 'Ajouter un véhicule';
  const submit = (event: Event) => {
    event.preventDefault();
    if (!saving) onSubmit();
  };
  return (
    <DialogFrame open={open} onClose={onClose} width="42rem" label={title} testId="dialog-vehicleForm">
      <form class="flex flex-col gap-3" onSubmit={submit}>
        <div class="flex items-start justify-between gap-3">
          <h2 class="text-lg font-black tracking-tight">{title}</h2>
          <button type="button" class="rounded-xl p-2 hover:bg-slate-100" aria-label="Fermer" onClick={onClose}>
            <X size={18} />
          </button>
        </div>
        <div class="grid gap-3 md:grid-cols-2">
          <SelectField caption="Onglet" value={draft.type} choices={tabs.map((tab) => ({ value: tab.id, label: tab.label }))} onChange={(type) => onChange({ type })} />
          <LabelledInput caption="Modèle (marque et modèle)" required value={draft.label} onChange={(label) => onChange({ label })} />
          <LabelledInput caption="Immatriculation" value={draft.plate} onChange={(plate) => onChange({ plate })} />
          <LabelledInput caption="Couleur" value={draft.colour} onChange={(colour) => onChange({ colour })} />
          <LabelledInput caption="Numéro de châssis" value={draft.chassis_number} onChange={(chassis_number) => onChange({ chassis_number })} />
          <LabelledInput caption="Numéro de moteur" value={draft.engine_number} onChange={(engine_number) => onChange({ engine_number })} />
          <LabelledInput caption="Année" type="number" value={draft.year} onChange={(year) => onChange({ year })} />
          <LabelledInput caption="Date d’achat" type="date" value={draft.purchase_date} onChange={(purchase_date) => onChange({ purchase_date })} />
          <LabelledInput caption="Prix d’achat (Ar)" type="number" value={draft.purchase_price} onChange={(purchase_price) => onChange({ purchase_price })} />
          {!ceded && (
            <SelectField caption="État" value={draft.status} choices={CHOSEN_STATUSES.map((entry) => ({ value: entry.status, label: entry.label }))} onChange={(status) => onChange({ status })} />
          )}
        </div>
        <LabelledInput caption="Notes" value={draft.notes} onChange={(notes) => onChange({ notes })} />
        <div class="flex gap-3">
          <button type="button" class="btn-dark" onClick={onClose}>
            Annuler
          </button>
          <button type="submit" class="btn-light" disabled={saving}>
            {editing ? 'Mettre à jour' : 'Ajouter'}
          </button>
        </div>
      </form>
    </DialogFrame>
  );
}
