import { describe, expect, it } from 'vitest';
import type { Movement } from '../../calc/records';
import { HISTORY_COLUMNS, historyCells, movementTypeLabel } from './historyColumns';
import { deleteButtonText, deleteConfirmationText } from './historyTexts';

describe('history rows', () => {
  it.each([
    ['versement', 'Versement'],
    ['paiement_capitaux', 'Paiement total / clôture'],
    ['creation', 'Création dossier'],
    ['cloture', 'Clôture dossier'],
    ['modification', 'modification'],
    ['toString', 'toString'],
    [undefined, ''],
  ])('type %s reads "%s"', (type, label) => {
    expect(movementTypeLabel(type)).toBe(label);
  });

  it('shows a full movement', () => {
    const movement: Movement = {
      id: 4,
      rental_id: 2,
      client_name: 'Rakoto Élodie',
      rental_type: 'moto',
      movement_date: '2024-05-03',
      type: 'paiement_capitaux',
      amount: 1234567.5,
      days_count: 3,
      remaining_days: 12,
      remaining_amount: 96000,
      note: 'Paiement de tous les dus',
      created_at: '2024-05-04 10:00:00',
    };
    expect(historyCells(movement)).toEqual({
      date: '2024-05-03',
      client: 'RAKOTO ÉLODIE',
      type: 'Paiement total / clôture',
      amount: '1.234.568 Ar',
      days: '3',
      remainingDays: '12 j',
      remainingAmount: '96.000 Ar',
      note: 'Paiement de tous les dus',
    });
  });

  it.each([
    ['absent', { note: undefined }],
    ['null', { note: null }],
    ['empty', { note: '' }],
  ])('shows absent figures as 0 and an %s note as a dash', (_case, note) => {
    const cells = historyCells({ id: 1, client_name: 'a', movement_date: '2024-05-03', type: 'creation', amount: null, remaining_amount: null, ...note });
    expect([cells.amount, cells.days, cells.remainingDays, cells.remainingAmount, cells.note]).toEqual(['0 Ar', '0', '0 j', '0 Ar', '—']);
  });

  it('has its columns in order after the tick box', () => {
    expect(HISTORY_COLUMNS.map((column) => column.title)).toEqual([
      'Date',
      'Client',
      'Type',
      'Montant',
      'Jours',
      'Jours restants',
      'Montant restant',
      'Note',
    ]);
  });

  it.each([
    [0, 'Supprimer les historiques cochés (0)', 'Supprimer 0 historique(s) sélectionné(s) ?'],
    [3, 'Supprimer les historiques cochés (3)', 'Supprimer 3 historique(s) sélectionné(s) ?'],
  ])('delete texts for %i ticked rows', (count, button, confirmation) => {
    expect(deleteButtonText(count)).toBe(button);
    expect(deleteConfirmationText(count)).toBe(confirmation);
  });
});
