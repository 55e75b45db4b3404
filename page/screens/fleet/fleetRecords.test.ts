import { describe, expect, it } from 'vitest';
import type { Dossier } from '../../calc/records';
import { alertLineText, daysLeftText, matchesSearch, nextPaperText, statusText, vehicleChoices, vehicleName, type Vehicle } from './fleetRecords';

function vehicle(fields: Partial<Vehicle>): Vehicle {
  return {
    id: 1, type: 'moto', label: 'Honda CG 125', plate: '1234 TBA', chassis_number: 'ME4JC', engine_number: '', colour: '', year: null,
    purchase_date: '', purchase_price: null, status: 'disponible', notes: '', ceded_rental_id: null, ceded_date: null,
    current_rental_id: null, next_paper_kind: null, next_paper_until: null, services_total: 0, ...fields,
  };
}

const DOSSIERS: Dossier[] = [{ id: 7, name: 'RAKOTO Jean' }];

describe('the register as it reads', () => {
  it.each([
    [{}, 'Disponible'],
    [{ current_rental_id: 7 }, 'En location : RAKOTO Jean'],
    [{ current_rental_id: 7, status: 'en_reparation' as const }, 'En location : RAKOTO Jean'],
    [{ status: 'en_reparation' as const }, 'En réparation'],
    [{ status: 'retire' as const }, 'Retiré'],
    [{ status: 'cede' as const, ceded_rental_id: 7, ceded_date: '2027-03-14' }, 'Cédé le 14/03/2027 à RAKOTO Jean'],
    [{ current_rental_id: 9 }, 'En location : dossier n° 9'],
  ])('states %o as "%s"', (fields, text) => {
    expect(statusText(vehicle(fields), DOSSIERS)).toBe(text);
  });

  it('names the next paper, the vehicle and the count of papers to renew', () => {
    expect(nextPaperText(vehicle({}))).toBe('—');
    expect(nextPaperText(vehicle({ next_paper_kind: 'visite_technique', next_paper_until: '2027-01-31' }))).toBe('Visite technique — 31/01/2027');
    expect(vehicleName(vehicle({}))).toBe('Honda CG 125 1234 TBA');
    expect(vehicleName(vehicle({ plate: null, label: 'Vélo rouge' }))).toBe('Vélo rouge');
    expect([1, 3].map(alertLineText)).toEqual(['1 papier de véhicule à renouveler', '3 papiers de véhicules à renouveler']);
    expect([15, 1, 0, -1, -4].map(daysLeftText)).toEqual(['expire dans 15 jours', 'expire dans 1 jour', 'expire aujourd’hui', 'expiré depuis 1 jour', 'expiré depuis 4 jours']);
  });

  it('offers a dossier the free available vehicles of its tab, and the one it holds', () => {
    const fleet = [
      vehicle({ id: 1 }),
      vehicle({ id: 2, current_rental_id: 7 }),
      vehicle({ id: 3, status: 'en_reparation' }),
      vehicle({ id: 4, type: 'bicyclette' }),
      vehicle({ id: 5, status: 'cede' }),
      vehicle({ id: 6, status: 'retire' }),
    ];
    expect(vehicleChoices(fleet, 'moto', null).map((v) => v.id)).toEqual([1]);
    expect(vehicleChoices(fleet, 'moto', 2).map((v) => v.id)).toEqual([1, 2]);
    expect(vehicleChoices(fleet, 'bicyclette', null).map((v) => v.id)).toEqual([4]);
  });

  it('finds a vehicle by its model, plate or numbers, whatever the case', () => {
    const honda = vehicle({ engine_number: 'JC12E' });
    expect(['', 'honda', '1234 tba', 'me4jc', 'jc12e'].map((search) => matchesSearch(honda, search))).toEqual([true, true, true, true, true]);
    expect(matchesSearch(honda, 'yamaha')).toBe(false);
  });
});
