import { formatAmount } from '../../calc/format';
import type { Dossier } from '../../calc/records';
import { isDailyDossier } from './paymentEntry';

export interface Tile {
  caption: string;
  value: string;
}

/** The two tiles under the payment form: what the client still owes, in days and in money. */
export function remainingTiles(dossier: Dossier): [Tile, Tile] {
  const daily = isDailyDossier(dossier);
  return [
    { caption: 'Reste client jour: ', value: daily ? '—' : `${dossier.remaining_days ?? 0} j` },
    { caption: 'Reste client montant: ', value: daily ? 'Long terme' : formatAmount(dossier.remaining_amount) },
  ];
}
