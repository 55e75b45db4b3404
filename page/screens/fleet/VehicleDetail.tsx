import { ArrowLeft, Pencil, Trash2 } from 'lucide-preact';
import { formatAmount, formatDate } from '../../calc/format';
import type { Dossier } from '../../calc/records';
import { InformationTile } from '../../dialogs/blocks';
import { statusText, type Vehicle } from './fleetRecords';
import type { useFleetRegister } from './useFleetRegister';
import { VehiclePapers } from './VehiclePapers';
import { VehicleServices } from './VehicleServices';

interface VehicleDetailProps {
  vehicle: Vehicle;
  dossiers: readonly Dossier[];
  register: ReturnType<typeof useFleetRegister>;
}

/** One vehicle of the register: its data, its papers and its services. */
export function VehicleDetail({ vehicle, dossiers, register }: VehicleDetailProps) {
  return (
    <div class="flex flex-col gap-4" data-testid="vehicle-detail">
      <div class="flex flex-wrap items-center gap-2">
        <button type="button" class="secondary-action flex items-center gap-2 rounded-xl px-3 py-2 text-xs font-black" onClick={() => register.show(null)}>
          <ArrowLeft size={14} /> Retour au parc
        </button>
        <h3 class="flex-1 text-base font-black">
          {vehicle.label} {vehicle.plate ?? ''}
        </h3>
        <button type="button" class="secondary-action flex items-center gap-2 rounded-xl px-3 py-2 text-xs font-black" onClick={() => register.openEdit(vehicle)}>
          <Pencil size={14} /> Modifier
        </button>
        <button type="button" class="secondary-action flex items-center gap-2 rounded-xl px-3 py-2 text-xs font-black" onClick={() => register.deleteVehicle(vehicle)}>
          <Trash2 size={14} /> Supprimer
        </button>
      </div>
      <div class="grid gap-2 md:grid-cols-4">
        <InformationTile caption="État" value={statusText(vehicle, dossiers)} />
        <InformationTile caption="Châssis" value={vehicle.chassis_number || '—'} />
        <InformationTile caption="Moteur" value={vehicle.engine_number || '—'} />
        <InformationTile caption="Couleur" value={vehicle.colour || '—'} />
        <InformationTile caption="Année" value={vehicle.year ?? '—'} />
        <InformationTile caption="Achat" value={`${formatDate(vehicle.purchase_date)} — ${vehicle.purchase_price === null ? '—' : formatAmount(vehicle.purchase_price)}`} />
        <InformationTile caption="Notes" value={vehicle.notes || '—'} />
      </div>
      <VehiclePapers papers={register.file.papers} onAdd={(paper) => register.addPaper(vehicle, paper)} onDelete={register.deletePaper} />
      <VehicleServices
        services={register.file.services}
        totalCost={register.file.totalCost}
        onAdd={(service) => register.addService(vehicle, service)}
        onDelete={register.deleteService}
      />
    </div>
  );
}
