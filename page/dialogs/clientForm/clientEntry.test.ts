import { describe, expect, it } from 'vitest';
import type { Client } from '../../calc/records';
import { CIN_INVALID, NAMES_MISSING, blankClientEntry, clientBody, entryFromClient, entryProblem, typedCin, typedName } from './clientEntry';

describe('typing rules of the client form', () => {
  it.each([
    ['dupont', 'DUPONT'],
    ['rakoto jean-pierre', 'RAKOTO JEAN-PIERRE'],
    ['Ranaivoséheno', 'RANAIVOSÉHENO'],
    ['  espace ', '  ESPACE '],
  ])('name %j is kept as %j', (typed, kept) => {
    expect(typedName(typed)).toBe(kept);
  });

  it.each([
    ['abc', ''],
    ['1234a', '1234'],
    ['123456789012', '123456789012'],
    // Grouped as printed on the card, or as people write it.
    ['501 011 234 567', '501 011 234 567'],
    ['1234 5678 9012', '1234 5678 9012'],
    ['501.011.234.567', '501.011.234.567'],
    ['501-011-234-567', '501-011-234-567'],
    // Twelve digits at most; what follows the twelfth is dropped, separators included.
    ['1234567890123456', '123456789012'],
    ['501 011 234 567 8', '501 011 234 567'],
    ['N° 501/011', ' 501011'],
    ['٣٤', ''],
  ])('card number %j is kept as %j', (typed, kept) => {
    expect(typedCin(typed)).toBe(kept);
  });
});

describe('checks before a save', () => {
  const entry = (fields: Partial<ReturnType<typeof blankClientEntry>>) => ({ ...blankClientEntry('moto'), nom: 'DUPONT', prenoms: 'Jean', ...fields });

  it.each([
    ['names given, no card number', {}, null],
    ['a card number of twelve digits', { cin: '101234567890' }, null],
    ['a name of blanks only', { nom: '   ' }, NAMES_MISSING],
    ['first names of blanks only', { prenoms: ' \t ' }, NAMES_MISSING],
    ['blank names come before a bad card number', { prenoms: ' ', cin: '12' }, NAMES_MISSING],
    ['a card number of eleven digits', { cin: '12345678901' }, CIN_INVALID],
    ['a card number of one digit', { cin: '1' }, CIN_INVALID],
    ['twelve digits grouped by blanks', { cin: '501 011 234 567' }, null],
    ['twelve digits grouped by dots and hyphens', { cin: '501.011-234.567' }, null],
    ['eleven digits grouped by blanks', { cin: '501 011 234 56' }, CIN_INVALID],
    ['separators without a digit', { cin: ' - ' }, CIN_INVALID],
    ['blanks only count as no card number', { cin: '   ' }, null],
  ])('%s', (_case, fields, problem) => {
    expect(entryProblem(entry(fields))).toBe(problem);
  });
});

describe('client entry', () => {
  const stored: Client = {
    id: 4,
    rental_type: 'bicyclette',
    nom: 'DUPONT',
    prenoms: 'Jean',
    birth_date: '1990-02-03',
    birth_place: null,
    cin: '101234567890',
    phone: '034 00 000 00',
    pieces_json: '["data:image/png;base64,AAAA","data:image/jpeg;base64,BBBB"]',
    created_at: '2024-05-01 08:00:00',
  };

  it('takes an existing client’s fields, missing ones empty, and its attachments', () => {
    expect(entryFromClient(stored)).toEqual({
      rental_type: 'bicyclette',
      nom: 'DUPONT',
      prenoms: 'Jean',
      birth_date: '1990-02-03',
      birth_place: '',
      cin: '101234567890',
      cin_date: '',
      cin_place: '',
      duplicata_date: '',
      duplicata_place: '',
      phone: '034 00 000 00',
      address: '',
      pieces: ['data:image/png;base64,AAAA', 'data:image/jpeg;base64,BBBB'],
    });
  });

  it('is sent untrimmed, under the tab where it is saved, with its attachments as JSON text', () => {
    const entry = { ...entryFromClient(stored), nom: ' DUPONT ', address: '  Lot II ' };
    const body = clientBody(entry, 'moto');
    expect(body).toMatchObject({ rental_type: 'moto', nom: ' DUPONT ', address: '  Lot II ', birth_place: '' });
    expect(Object.keys(body).sort()).toEqual(
      ['address', 'birth_date', 'birth_place', 'cin', 'cin_date', 'cin_place', 'duplicata_date', 'duplicata_place', 'nom', 'phone', 'pieces_json', 'prenoms', 'rental_type'],
    );
    expect(body.pieces_json).toBe('["data:image/png;base64,AAAA","data:image/jpeg;base64,BBBB"]');
    expect(clientBody(blankClientEntry('daily_simple'), 'daily_simple').pieces_json).toBe('[]');
  });

  it('sends the card number by its digits alone and the telephone as typed', () => {
    const body = clientBody({ ...entryFromClient(stored), cin: '501 011.234-567', phone: '+261 34 00-000.00' }, 'moto');
    expect(body).toMatchObject({ cin: '501011234567', phone: '+261 34 00-000.00' });
  });
});
