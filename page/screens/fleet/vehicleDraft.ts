import type { Vehicle, VehicleStatus } from './fleetRecords';

/** The vehicle form's texts as typed. */
export interface VehicleDraft {
  type: string;
  label: string;
  plate: string;
  chassis_number: string;
  engine_number: string;
  colour: string;
  year: string;
  purchase_date: string;
  purchase_price: string;
  status: VehicleStatus;
  notes: string;
}

export function newVehicleDraft(type: string): VehicleDraft {
  return { type, label: '', plate: '', chassis_number: '', engine_number: '', colour: '', year: '', purchase_date: '', purchase_price: '', status: 'disponible', notes: '' };
}

export function draftOfVehicle(vehicle: Vehicle): VehicleDraft {
  const text = (value: unknown) => (value === null || value === undefined ? '' : String(value));
  return {
    type: vehicle.type,
    label: vehicle.label,
    plate: text(vehicle.plate),
    chassis_number: text(vehicle.chassis_number),
    engine_number: text(vehicle.engine_number),
    colour: text(vehicle.colour),
    year: text(vehicle.year),
    purchase_date: text(vehicle.purchase_date),
    purchase_price: text(vehicle.purchase_price),
    status: vehicle.status,
    notes: text(vehicle.notes),
  };
}

/** A typed number's whole part; none for an empty or unreadable text. */
export function wholeOrNull(text: string): number | null {
  return text.trim() === '' || !Number.isFinite(Number(text)) ? null : Math.trunc(Number(text));
}

/** The request body: numbers as numbers, an empty number as none. */
export function vehicleBody(draft: VehicleDraft): Record<string, unknown> {
  return { ...draft, year: wholeOrNull(draft.year), purchase_price: wholeOrNull(draft.purchase_price) };
}
