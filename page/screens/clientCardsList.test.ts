import { describe, expect, it } from 'vitest';
import type { Client } from '../calc/records';
import { clientCards } from './clientCardsList';

const client = (id: number, nom: string, prenoms: string, rental_type?: string): Client => ({ id, nom, prenoms, rental_type });

describe('client cards of a tab', () => {
  const clients = [
    client(1, 'DUPONT', 'Jean'),
    ...[2, 3, 4, 5, 6, 7].map((id) => client(id, `NOM${id}`, 'Paul', 'moto')),
    client(8, 'VELO', 'Marie', 'bicyclette'),
    client(9, 'SANS', 'Onglet', ''),
  ];
  const ids = (tab: string, search: string) => clientCards(clients, tab, search).map((c) => c.id);

  it.each([
    ['moto', '', [1, 2, 3, 4, 5, 6]],
    ['moto', '   ', [1, 2, 3, 4, 5, 6]],
    ['bicyclette', '', [1, 8, 9]],
    ['moto', 'jean', [1]],
    ['moto', 'jean ', []],
    ['moto', ' jean', [1]],
    ['moto', 'nom7', [7]],
    ['moto', 'personne', []],
  ])('%s, search %j → %j', (tab, search, expected) => {
    expect(ids(tab, search)).toEqual(expected);
  });
});
