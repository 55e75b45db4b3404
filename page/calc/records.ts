/** A dossier as listed by the native core, with its dossier figures. */
export interface Dossier {
  id: number;
  client_id?: number | null;
  name?: string;
  brand?: string;
  daily_rate?: number;
  type?: string;
  start_date?: string;
  end_date?: string | null;
  contract_days?: number;
  paid_days?: number;
  notes?: string | null;
  is_completed?: number;
  created_at?: string | null;
  paid_amount?: number | null;
  days_elapsed?: number;
  advance_days?: number;
  advance_amount?: number | null;
  unpaid_days?: number;
  unpaid_amount?: number | null;
  remaining_days?: number;
  remaining_amount?: number | null;
  /** Sum of the dossier's payments dated today, when the list was asked with it. */
  paid_today?: number;
  /** The amount of the dossier's deposits not yet given back; 0 when none. */
  deposit_held?: number;
  /** The register's vehicle the dossier holds, when it names one. */
  vehicle_id?: number | null;
}

export interface Movement {
  id: number;
  rental_id?: number | null;
  client_name?: string;
  rental_type?: string | null;
  movement_date?: string;
  type?: string;
  amount?: number | null;
  days_count?: number;
  remaining_days?: number;
  remaining_amount?: number | null;
  note?: string | null;
  created_at?: string | null;
  /** How a payment was made; null (or absent) when not given. */
  payment_method?: string | null;
  payment_reference?: string | null;
}

export interface Client {
  id: number;
  rental_type?: string;
  nom?: string;
  prenoms?: string;
  birth_date?: string | null;
  birth_place?: string | null;
  cin?: string | null;
  cin_date?: string | null;
  cin_place?: string | null;
  duplicata_date?: string | null;
  duplicata_place?: string | null;
  address?: string | null;
  phone?: string | null;
  /** Present when the client was read whole (GET /native/rental-clients/{id}). */
  pieces_json?: string | null;
  /** The number of attachments, as the lists give it instead of `pieces_json`. */
  pieces_count?: number;
  created_at?: string | null;
}

/** The movement types that are payments. */
export const PAYMENT_TYPES: ReadonlySet<string> = new Set(['versement', 'paiement_capitaux']);

export function isCompleted(dossier: Dossier): boolean {
  return Boolean(dossier.is_completed);
}

/** A number read from a record, absent or unreadable values counting as 0. */
export function numberOr0(value: unknown): number {
  const number = Number(value);
  return Number.isFinite(number) ? number : 0;
}
