import type { DossierEntry } from '../../dialogs/dossierForm/dossierEntry';
import { vehicleChoices, vehicleName, type Vehicle } from './fleetRecords';

interface VehicleChoiceProps {
  vehicles: readonly Vehicle[];
  /** The tab the dossier is opened in. */
  tab: string;
  entry: DossierEntry;
  onChange: (change: Partial<DossierEntry>) => void;
}

/**
 * The choice, when the register has a vehicle to offer; none for a fleet
 * without free vehicle in the tab, where the form stays as it always was.
 */
export function vehicleChoiceField({ vehicles, tab, entry, onChange }: VehicleChoiceProps) {
  const held = entry.vehicle_id === '' ? null : Number(entry.vehicle_id);
  const choices = vehicleChoices(vehicles, tab, held);
  return choices.length === 0 ? undefined : <VehicleChoice choices={choices} entry={entry} onChange={onChange} />;
}

/**
 * Beside the vehicle's name in the dossier form: the register's free vehicles
 * of the tab. Choosing one fills the name with its model and plate, which
 * stays editable; "Aucun" leaves the dossier without a vehicle, as before.
 */
function VehicleChoice({ choices, entry, onChange }: { choices: readonly Vehicle[] } & Pick<VehicleChoiceProps, 'entry' | 'onChange'>) {
  const choose = (id: string) => {
    const vehicle = choices.find((candidate) => String(candidate.id) === id);
    onChange(vehicle ? { vehicle_id: id, brand: vehicleName(vehicle) } : { vehicle_id: '' });
  };
  return (
    <label class="block">
      <span class="label-mini">Véhicule du parc</span>
      <select class="input-dark w-full" value={entry.vehicle_id} data-testid="vehicle-choice" onChange={(event) => choose((event.currentTarget as HTMLSelectElement).value)}>
        <option value="">Aucun (saisie libre)</option>
        {choices.map((vehicle) => (
          <option key={vehicle.id} value={String(vehicle.id)}>
            {vehicleName(vehicle)}
          </option>
        ))}
      </select>
    </label>
  );
}
