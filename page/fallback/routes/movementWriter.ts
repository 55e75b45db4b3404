import { nowStamp } from '../clock';
import { nextId } from '../idCounters';
import type { StoredRecord } from '../recordValues';
import type { StoreDocument } from '../storeDocument';

export interface MovementLine {
  movement_date: string;
  type: string;
  amount: number;
  days_count: number;
  remaining_days: number;
  remaining_amount: number;
  note: string;
  /** Given by payments only; every other movement has neither. */
  payment_method?: string | null;
  payment_reference?: string | null;
}

/** Adds a movement of the dossier, with the dossier's name and tab as they are now. */
export function addMovement(document: StoreDocument, dossier: StoredRecord, line: MovementLine): StoredRecord {
  const movement: StoredRecord = {
    id: nextId(document, 'rental_movements'),
    rental_id: dossier.id,
    client_name: dossier.name,
    rental_type: dossier.type,
    payment_method: null,
    payment_reference: null,
    ...line,
    created_at: nowStamp(),
  };
  document.rental_movements.push(movement);
  return movement;
}
