import { formatAmount, formatDate } from '../../calc/format';
import type { Dossier } from '../../calc/records';

/** A vehicle of the register as the core lists it. */
export interface Vehicle {
  id: number;
  type: string;
  label: string;
  plate: string | null;
  chassis_number: string | null;
  engine_number: string | null;
  colour: string | null;
  year: number | null;
  purchase_date: string | null;
  purchase_price: number | null;
  status: VehicleStatus;
  notes: string | null;
  ceded_rental_id: number | null;
  ceded_date: string | null;
  current_rental_id: number | null;
  next_paper_kind: PaperKind | null;
  next_paper_until: string | null;
  services_total: number;
}

export type VehicleStatus = 'disponible' | 'en_reparation' | 'retire' | 'cede';
export type PaperKind = 'assurance' | 'visite_technique' | 'carte_grise' | 'autre';
export type ServiceKind = 'vidange' | 'pneus' | 'freins' | 'reparation' | 'autre';

export interface Paper {
  id: number;
  vehicle_id: number;
  kind: PaperKind;
  number: string | null;
  valid_from: string | null;
  valid_until: string | null;
  note: string | null;
}

export interface Service {
  id: number;
  vehicle_id: number;
  date: string;
  kind: ServiceKind;
  cost: number;
  odometer: number | null;
  garage: string | null;
  note: string | null;
}

export interface PaperAlert {
  vehicle_id: number;
  label: string;
  plate: string | null;
  kind: PaperKind;
  valid_until: string;
  days_left: number;
}

/** The statuses a person sets; "cede" comes from the closing payment of a sale-rental. */
export const CHOSEN_STATUSES: readonly { status: VehicleStatus; label: string }[] = [
  { status: 'disponible', label: 'Disponible' },
  { status: 'en_reparation', label: 'En réparation' },
  { status: 'retire', label: 'Retiré' },
];

export const PAPER_KINDS: readonly { kind: PaperKind; label: string }[] = [
  { kind: 'assurance', label: 'Assurance' },
  { kind: 'visite_technique', label: 'Visite technique' },
  { kind: 'carte_grise', label: 'Carte grise' },
  { kind: 'autre', label: 'Autre papier' },
];

export const SERVICE_KINDS: readonly { kind: ServiceKind; label: string }[] = [
  { kind: 'vidange', label: 'Vidange' },
  { kind: 'pneus', label: 'Pneus' },
  { kind: 'freins', label: 'Freins' },
  { kind: 'reparation', label: 'Réparation' },
  { kind: 'autre', label: 'Autre' },
];

export function paperKindLabel(kind: string | null | undefined): string {
  return PAPER_KINDS.find((entry) => entry.kind === kind)?.label ?? String(kind ?? '');
}

export function serviceKindLabel(kind: string | null | undefined): string {
  return SERVICE_KINDS.find((entry) => entry.kind === kind)?.label ?? String(kind ?? '');
}

function dossierName(dossiers: readonly Dossier[], id: number | null): string {
  const dossier = id === null ? undefined : dossiers.find((candidate) => candidate.id === id);
  return dossier?.name || (id === null ? '—' : `dossier n° ${id}`);
}

/** "Disponible", "En location : RAKOTO Jean", "En réparation", "Retiré", "Cédé le 14/03/2027 à RAKOTO Jean". */
export function statusText(vehicle: Vehicle, dossiers: readonly Dossier[]): string {
  if (vehicle.status === 'cede') return `Cédé le ${formatDate(vehicle.ceded_date)} à ${dossierName(dossiers, vehicle.ceded_rental_id)}`;
  if (vehicle.current_rental_id !== null) return `En location : ${dossierName(dossiers, vehicle.current_rental_id)}`;
  return CHOSEN_STATUSES.find((entry) => entry.status === vehicle.status)?.label ?? vehicle.status;
}

/** The paper that ends first among the latest of each kind, as the register shows it. */
export function nextPaperText(vehicle: Vehicle): string {
  if (!vehicle.next_paper_until) return '—';
  return `${paperKindLabel(vehicle.next_paper_kind)} — ${formatDate(vehicle.next_paper_until)}`;
}

export function servicesTotalText(vehicle: Vehicle): string {
  return formatAmount(vehicle.services_total);
}

/** "Honda CG 125 1234 TBA": what a dossier's `brand` says of its vehicle. */
export function vehicleName(vehicle: Pick<Vehicle, 'label' | 'plate'>): string {
  return `${vehicle.label} ${vehicle.plate ?? ''}`.trim();
}

/** The vehicles a dossier of the tab may take: free and available, and the one it already holds. */
export function vehicleChoices(vehicles: readonly Vehicle[], tab: string, heldId: number | null): Vehicle[] {
  return vehicles.filter(
    (vehicle) => vehicle.id === heldId || (vehicle.type === tab && vehicle.status === 'disponible' && vehicle.current_rental_id === null),
  );
}

/** The home screen's line: "3 papiers de véhicules à renouveler". */
export function alertLineText(count: number): string {
  return count === 1 ? '1 papier de véhicule à renouveler' : `${count} papiers de véhicules à renouveler`;
}

/** "expire dans 5 jours", "expire aujourd’hui", "expiré depuis 3 jours". */
export function daysLeftText(daysLeft: number): string {
  if (daysLeft === 0) return 'expire aujourd’hui';
  if (daysLeft > 0) return `expire dans ${daysLeft} jour${daysLeft > 1 ? 's' : ''}`;
  return `expiré depuis ${-daysLeft} jour${daysLeft < -1 ? 's' : ''}`;
}

/** The search of the register: label, plate, chassis or engine number, without regard to case. */
export function matchesSearch(vehicle: Vehicle, search: string): boolean {
  const wanted = search.trim().toLowerCase();
  if (wanted === '') return true;
  return [vehicle.label, vehicle.plate, vehicle.chassis_number, vehicle.engine_number].some((text) => (text ?? '').toLowerCase().includes(wanted));
}
