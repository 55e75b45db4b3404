import { describe, expect, it } from 'vitest';
import { chartPeriod, matchingChoice, periodProblem, quickPeriod, type QuickChoice } from './periods';

describe('quick choices of the period', () => {
  it.each([
    // 15 May 2024 is a Wednesday.
    ['2024-05-15', 'today', '2024-05-15', '2024-05-15'],
    ['2024-05-15', 'yesterday', '2024-05-14', '2024-05-14'],
    ['2024-05-15', 'week', '2024-05-13', '2024-05-15'],
    ['2024-05-15', 'month', '2024-05-01', '2024-05-15'],
    // A Monday starts its own week; a Sunday closes the week begun six days before.
    ['2024-05-13', 'week', '2024-05-13', '2024-05-13'],
    ['2024-05-19', 'week', '2024-05-13', '2024-05-19'],
    // Across a month, a year and a leap day.
    ['2024-06-02', 'week', '2024-05-27', '2024-06-02'],
    ['2024-01-01', 'yesterday', '2023-12-31', '2023-12-31'],
    ['2025-01-02', 'week', '2024-12-30', '2025-01-02'],
    ['2024-03-01', 'yesterday', '2024-02-29', '2024-02-29'],
    ['2024-03-01', 'month', '2024-03-01', '2024-03-01'],
  ] as [string, QuickChoice, string, string][])('on %s, %s runs from %s to %s', (today, choice, from, to) => {
    expect(quickPeriod(choice, today)).toEqual({ from, to });
  });

  it.each([
    [{ from: '2024-05-15', to: '2024-05-15' }, 'today'],
    [{ from: '2024-05-13', to: '2024-05-15' }, 'week'],
    [{ from: '2024-05-01', to: '2024-05-15' }, 'month'],
    [{ from: '2024-05-14', to: '2024-05-14' }, 'yesterday'],
    [{ from: '2024-05-02', to: '2024-05-15' }, null],
  ])('marks %o as the choice %s', (period, choice) => {
    expect(matchingChoice(period, '2024-05-15')).toBe(choice);
  });

  it('marks the week, not the month, when both start on the same Monday', () => {
    expect(matchingChoice({ from: '2024-04-01', to: '2024-04-03' }, '2024-04-03')).toBe('week');
  });
});

describe('the period', () => {
  it.each([
    [{ from: '2024-05-01', to: '2024-05-15' }, null],
    [{ from: '2024-05-15', to: '2024-05-15' }, null],
    [{ from: '', to: '2024-05-15' }, 'Choisissez la date de début et la date de fin.'],
    [{ from: '2024-02-30', to: '2024-03-01' }, 'Choisissez la date de début et la date de fin.'],
    [{ from: '2024-05-16', to: '2024-05-15' }, 'Période invalide : la fin précède le début.'],
    // 3700 days at most, both ends counted.
    [{ from: '2014-05-01', to: '2024-06-16' }, null],
    [{ from: '2014-05-01', to: '2024-06-17' }, 'Période trop longue : dix ans au plus.'],
  ])('%o is refused with %s', (period, problem) => {
    expect(periodProblem(period)).toBe(problem);
  });

  it.each([
    [{ from: '2024-05-15', to: '2024-05-15' }, { from: '2024-04-16', to: '2024-05-15' }],
    [{ from: '2024-05-01', to: '2024-05-29' }, { from: '2024-04-30', to: '2024-05-29' }],
    [{ from: '2024-03-01', to: '2024-03-30' }, { from: '2024-03-01', to: '2024-03-30' }],
    [{ from: '2024-01-01', to: '2024-12-31' }, { from: '2024-01-01', to: '2024-12-31' }],
  ])('is charted, for %o, over %o', (period, charted) => {
    expect(chartPeriod(period)).toEqual(charted);
  });
});
