import { describe, expect, it } from 'vitest';
import { duesDisplay, oneTimeDue, paidToday, rowStatus } from './dues';
import type { Dossier, Movement } from './records';

const dossier = (fields: Partial<Dossier>): Dossier => ({ id: 1, daily_rate: 8000, ...fields });

describe('dues display', () => {
  it.each([
    ['late three days', { unpaid_amount: 24000 }, [3, 0, 3, 24000, '3 j', '24.000 Ar']],
    ['partly late rounds days up', { unpaid_amount: 17000 }, [3, 0, 3, 17000, '3 j', '17.000 Ar']],
    ['nothing due', { unpaid_amount: 0, advance_amount: 0 }, [0, 0, 0, 0, '0 j', '0 Ar']],
    ['half a day ahead', { advance_amount: 4000 }, [0, 4000, 0, 0, '+0,5 j', '+4.000 Ar']],
    ['one day ahead', { advance_amount: 8000 }, [0, 8000, 0, 0, '+1 j', '+8.000 Ar']],
    ['one and a half ahead', { advance_amount: 12000 }, [0, 12000, 0, 0, '+1,5 j', '+12.000 Ar']],
    ['two days ahead', { advance_amount: 16000 }, [0, 16000, 0, 0, '+2 j', '+16.000 Ar']],
    ['rate 0 and unpaid', { daily_rate: 0, unpaid_amount: 5000 }, [0, 0, 0, 5000, '0 j', '5.000 Ar']],
    ['rate 0 and ahead', { daily_rate: 0, advance_amount: 3000 }, [0, 3000, 0, 0, '+0 j', '+3.000 Ar']],
    ['negative figures count as 0', { unpaid_amount: -10, advance_amount: -5 }, [0, 0, 0, 0, '0 j', '0 Ar']],
    ['absent figures', { unpaid_amount: null, advance_amount: undefined }, [0, 0, 0, 0, '0 j', '0 Ar']],
    ['ahead and behind: the advance wins', { unpaid_amount: 16000, advance_amount: 8000 }, [2, 8000, 0, 16000, '+1 j', '+8.000 Ar']],
    ['a third of a day', { daily_rate: 3000, advance_amount: 1000 }, [0, 1000, 0, 0, '+0,3 j', '+1.000 Ar']],
  ] as const)('%s', (_case, fields, [unpaidDays, advanceAmount, retardDays, montantRetard, jour, montant]) => {
    expect(duesDisplay(dossier(fields))).toEqual({
      unpaidDays,
      advanceAmount,
      retardDays,
      montantRetard,
      jourRetardLabel: jour,
      montantAPayerLabel: montant,
    });
  });
});

describe('row status', () => {
  it.each([
    [0, 0, 'status-default'],
    [3, 0, 'status-default'],
    [4, 0, 'status-red'],
    [40, undefined, 'status-red'],
    [10, 1, 'status-done'],
    [0, 1, 'status-done'],
  ])('%i days late, completed %s → %s', (days, completed, expected) => {
    expect(rowStatus(days, completed)).toBe(expected);
  });
});

describe('paid today', () => {
  const today = '2024-05-15';
  const movements: Movement[] = [
    { id: 1, rental_id: 7, type: 'versement', amount: 8000, movement_date: today },
    { id: 2, rental_id: 7, type: 'paiement_capitaux', amount: 50000, movement_date: today },
    { id: 3, rental_id: 7, type: 'versement', amount: 16000, movement_date: '2024-05-14' },
    { id: 4, rental_id: 7, type: 'modification', amount: 999, movement_date: today },
    { id: 5, rental_id: 7, type: 'creation', amount: 1, movement_date: today },
    { id: 6, rental_id: 7, type: 'cloture', amount: 2, movement_date: today },
    { id: 7, rental_id: 8, type: 'versement', amount: 4000, movement_date: today },
  ];

  it.each([
    [7, 58000],
    ['7', 58000],
    [8, 4000],
    [9, 0],
  ])('dossier %j has %i paid today', (id, expected) => {
    expect(paidToday(id, movements, today)).toBe(expected);
  });

  it('no longer counts yesterday’s payment the next day', () => {
    expect(paidToday(7, movements, '2024-05-16')).toBe(0);
    expect(paidToday(7, movements, '2024-05-14')).toBe(16000);
  });
});

describe('one-time due', () => {
  it.each([
    ['2024-05-20', '2024-05-15', false],
    ['2024-05-15', '2024-05-15', true],
    ['2024-05-10', '2024-05-15', true],
    ['', '2024-05-15', true],
    [null, '2024-05-15', true],
  ])('end %j on %s → %s', (end, today, expected) => {
    expect(oneTimeDue(dossier({ end_date: end }), today)).toBe(expected);
  });
});
