import { refused, type RouteAnswer } from '../routeCall';
import type { StoreDocument } from '../../storeDocument';
import { bodyText, numberOf, textOf } from '../../recordValues';
import { wholeOrNull } from './fleetValues';

export const LABEL_REQUIRED = 'Le modèle du véhicule est obligatoire.';
export const UNKNOWN_STATUS = 'État du véhicule inconnu.';
export const CEDED_BY_CLOSURE = 'Un véhicule n’est cédé que par la clôture de son dossier de location-vente.';

export const VEHICLE_STATUSES = ['disponible', 'en_reparation', 'retire', 'cede'] as const;

/** Plates compared upper-cased without blanks or hyphens: "1234 TBA", "1234-tba" and "1234TBA" are one plate. */
export function plateKey(plate: string): string {
  return plate.toUpperCase().replace(/[\s-]/g, '');
}

export interface VehicleFields {
  type: string;
  label: string;
  plate: string | null;
  chassis_number: string;
  engine_number: string;
  colour: string;
  year: number | null;
  purchase_date: string;
  purchase_price: number | null;
  status: string;
  notes: string;
}

export function readVehicleFields(body: unknown): VehicleFields {
  return {
    type: bodyText(body, 'type') || 'moto',
    label: bodyText(body, 'label'),
    plate: bodyText(body, 'plate') || null,
    chassis_number: bodyText(body, 'chassis_number'),
    engine_number: bodyText(body, 'engine_number'),
    colour: bodyText(body, 'colour'),
    year: wholeOrNull(body, 'year'),
    purchase_date: bodyText(body, 'purchase_date'),
    purchase_price: wholeOrNull(body, 'purchase_price'),
    status: bodyText(body, 'status') || 'disponible',
    notes: bodyText(body, 'notes'),
  };
}

/** The first rule the fields break: the label, the status, the plate's uniqueness among the other vehicles. */
export function refusalOfFields(document: StoreDocument, fields: VehicleFields, ownId: number | null, storedStatus = ''): RouteAnswer | null {
  if (fields.label === '') return refused(400, LABEL_REQUIRED);
  if (!(VEHICLE_STATUSES as readonly string[]).includes(fields.status)) return refused(400, UNKNOWN_STATUS);
  if (fields.status === 'cede' && storedStatus !== 'cede') return refused(400, CEDED_BY_CLOSURE);
  if (fields.plate === null || plateKey(fields.plate) === '') return null;
  const key = plateKey(fields.plate);
  const other = document.vehicles.find((vehicle) => numberOf(vehicle.id) !== ownId && typeof vehicle.plate === 'string' && plateKey(vehicle.plate) === key);
  return other ? refused(409, `Un véhicule porte déjà l’immatriculation ${textOf(other.plate)}.`) : null;
}
