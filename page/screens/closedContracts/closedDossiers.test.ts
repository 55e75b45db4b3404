import { describe, expect, it } from 'vitest';
import type { Dossier } from '../../calc/records';
import { closedDossiersOfMode, contractLine } from './closedDossiers';

const dossier = (id: number, type: string, is_completed: number): Dossier => ({ id, type, is_completed, name: `D${id}` });

describe('closed contracts of a mode', () => {
  const list = [
    dossier(1, 'moto', 1),
    dossier(2, 'moto', 0),
    dossier(3, 'daily_simple', 1),
    dossier(4, 'scooter', 1),
    dossier(5, 'bicyclette', 1),
    { id: 6, type: 'moto', name: 'D6' },
  ];

  it.each([
    ['the sale mode with a custom tab', ['moto', 'scooter', 'bicyclette'], [1, 4, 5]],
    ['the sale mode without it', ['moto', 'bicyclette'], [1, 5]],
    ['the daily mode', ['daily_simple'], [3]],
    ['the one-time mode', ['one_time_voiture', 'one_time_moto'], []],
  ])('lists, for %s, the closed dossiers of all its tabs in list order', (_case, modeIds, ids) => {
    expect(closedDossiersOfMode(list, modeIds).map((d) => d.id)).toEqual(ids);
  });

  it.each([
    ['with an end date', { id: 1, brand: 'Honda Wave', start_date: '2024-05-06', end_date: '2024-06-05' }, 'Honda Wave · 06/05/2024 → 05/06/2024'],
    ['without an end date (daily mode)', { id: 2, brand: 'Tricycle', start_date: '2024-05-13', end_date: '' }, 'Tricycle · 13/05/2024 → —'],
  ])('describes a contract %s', (_case, closed, line) => {
    expect(contractLine(closed)).toBe(line);
  });
});
