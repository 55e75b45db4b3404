import type { Client } from '../../calc/records';

export interface ViewerTile {
  caption: string;
  value: string;
}

const EMPTY = '—';

/** A stored part as shown: as it stands, or "—" when empty. */
function shown(value: string | null | undefined): string {
  return value ? value : EMPTY;
}

/** The tiles of the client viewer, in order. Dates are shown as stored. */
export function viewerTiles(client: Client): ViewerTile[] {
  return [
    { caption: 'Nom', value: shown(client.nom) },
    { caption: 'Prénoms', value: shown(client.prenoms) },
    { caption: 'Type location', value: shown(client.rental_type) },
    { caption: 'Date et lieu de naissance', value: `${shown(client.birth_date)} à ${shown(client.birth_place)}` },
    { caption: 'CIN', value: `${shown(client.cin)} délivré le ${shown(client.cin_date)} à ${shown(client.cin_place)}` },
    { caption: 'Duplicata', value: `${shown(client.duplicata_date)} à ${shown(client.duplicata_place)}` },
    { caption: 'Adresse complète', value: shown(client.address) },
    { caption: 'Numéro téléphone', value: shown(client.phone) },
    { caption: 'Date création fiche', value: shown(client.created_at) },
  ];
}
