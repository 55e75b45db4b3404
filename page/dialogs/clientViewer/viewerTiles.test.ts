import { describe, expect, it } from 'vitest';
import type { Client } from '../../calc/records';
import { findClient } from './useClientViewer';
import { viewerTiles } from './viewerTiles';

const tileValues = (client: Client) => Object.fromEntries(viewerTiles(client).map((tile) => [tile.caption, tile.value]));

describe('tiles of the client viewer', () => {
  it('shows every part as stored, dates not reformatted', () => {
    const client: Client = {
      id: 3,
      rental_type: 'moto',
      nom: 'DUPONT',
      prenoms: 'Jean',
      birth_date: '1990-02-03',
      birth_place: 'Antsirabe',
      cin: '101234567890',
      cin_date: '2010-06-07',
      cin_place: 'Antananarivo',
      duplicata_date: '2019-01-02',
      duplicata_place: 'Toamasina',
      address: 'Lot II A 12',
      phone: '034 00 000 00',
      created_at: '2024-05-01 08:00:00',
    };
    expect(viewerTiles(client)).toEqual([
      { caption: 'Nom', value: 'DUPONT' },
      { caption: 'Prénoms', value: 'Jean' },
      { caption: 'Type location', value: 'moto' },
      { caption: 'Date et lieu de naissance', value: '1990-02-03 à Antsirabe' },
      { caption: 'CIN', value: '101234567890 délivré le 2010-06-07 à Antananarivo' },
      { caption: 'Duplicata', value: '2019-01-02 à Toamasina' },
      { caption: 'Adresse complète', value: 'Lot II A 12' },
      { caption: 'Numéro téléphone', value: '034 00 000 00' },
      { caption: 'Date création fiche', value: '2024-05-01 08:00:00' },
    ]);
  });

  it('shows each empty part as —', () => {
    expect(tileValues({ id: 4, nom: 'SOLO', prenoms: 'Marie', birth_date: '', birth_place: 'Fianarantsoa', cin: null, cin_date: '2011-01-01' })).toEqual({
      Nom: 'SOLO',
      Prénoms: 'Marie',
      'Type location': '—',
      'Date et lieu de naissance': '— à Fianarantsoa',
      CIN: '— délivré le 2011-01-01 à —',
      Duplicata: '— à —',
      'Adresse complète': '—',
      'Numéro téléphone': '—',
      'Date création fiche': '—',
    });
  });
});

describe('client looked up for the viewer', () => {
  const clients: Client[] = [{ id: 5, nom: 'A' }, { id: 12, nom: 'B' }];
  it.each([
    [12, 12],
    ['12', 12],
    ['5', 5],
    ['', undefined],
    [0, undefined],
    ['12 ', undefined],
  ])('id %j → %j', (id, found) => {
    expect(findClient(clients, id)?.id).toBe(found);
  });
});
