import { describe, expect, it } from 'vitest';
import type { SecondFolderState } from './copiesPort';
import { countsLabel, madeAtLabel, reasonLabel, secondFolderStatus, secondFolderWarning, sizeLabel } from './copyTexts';

const folder = (state: Partial<SecondFolderState>): SecondFolderState => ({
  folder: '/media/cle',
  last_written_at: null,
  failure: null,
  days_without_copy: null,
  warning: false,
  ...state,
});

describe('texts of the automatic copies', () => {
  it.each([
    ['quotidienne', 'Quotidienne'],
    ['avant-restauration', 'Avant restauration'],
    ['avant-reinitialisation', 'Avant réinitialisation'],
  ])('reason %s reads %s', (reason, label) => expect(reasonLabel(reason)).toBe(label));

  it('writes the moment, the size and the counts in French', () => {
    expect(madeAtLabel('2027-03-04 08:05')).toBe('04/03/2027 à 08:05');
    expect([sizeLabel(300), sizeLabel(860_000), sizeLabel(64_382_976)]).toEqual(['1 Ko', '840 Ko', '61,4 Mo']);
    expect(countsLabel({ clients: 1, dossiers: 12, payments: 0 })).toBe('1 client · 12 dossiers · 0 paiements');
    expect(countsLabel(null)).toBe('illisible');
  });

  it.each([
    ['no folder chosen', { folder: null }, null],
    ['a copy written 6 days ago', { days_without_copy: 6, warning: false }, null],
    ['nothing written for 9 days', { days_without_copy: 9, warning: true }, 'Aucune copie hors de cet ordinateur depuis 9 jours'],
  ])('the quiet line with %s', (_case, state, line) => {
    expect(secondFolderWarning(folder(state))).toBe(line);
  });

  it('tells the second folder’s last copy and why the last attempt failed', () => {
    expect(secondFolderStatus(folder({ folder: null }))).toBe('Aucun second dossier choisi : les copies restent sur cet ordinateur.');
    expect(secondFolderStatus(folder({ last_written_at: '2027-03-14 08:15' }))).toBe('Dernière copie écrite le 14/03/2027 à 08:15.');
    expect(secondFolderStatus(folder({ failure: 'dossier introuvable (clé ou disque débranché ?)' }))).toBe(
      'Aucune copie écrite pour l’instant. Dernier essai sans succès : dossier introuvable (clé ou disque débranché ?).',
    );
  });
});
