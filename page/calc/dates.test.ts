import { afterAll, describe, expect, it } from 'vitest';
import { addWorkingDays, endDateForDays, inclusiveDays, todayDate, todayPlus15Months, workingDaysBetween } from './dates';

// A zone with daylight-saving changes: results must not move by a day around them.
const savedZone = process.env.TZ;
process.env.TZ = 'Europe/Paris';
afterAll(() => {
  process.env.TZ = savedZone;
});

describe('today and the default sale end date', () => {
  it.each([
    [new Date(2024, 2, 14, 12, 0), '2024-03-14', '2025-06-14'],
    [new Date(2024, 10, 30, 0, 0, 1), '2024-11-30', '2026-03-02'],
    [new Date(2024, 0, 31, 23, 59, 59), '2024-01-31', '2025-05-01'],
    [new Date(2023, 10, 29, 8, 0), '2023-11-29', '2025-03-01'],
    [new Date(2024, 2, 31, 2, 30), '2024-03-31', '2025-07-01'],
    [new Date(2024, 9, 27, 23, 30), '2024-10-27', '2026-01-27'],
  ])('%s is %s, +15 months %s', (now, today, plus15) => {
    expect(todayDate(now)).toBe(today);
    expect(todayPlus15Months(now)).toBe(plus15);
  });
});

describe('working days between (start included, end excluded, Sundays left out)', () => {
  it.each([
    ['2024-01-01', '2024-01-08', 6], // Monday to Monday
    ['2024-01-03', '2024-01-03', 0], // same day
    ['2024-01-06', '2024-01-08', 1], // Saturday to Monday: the Saturday
    ['2024-01-07', '2024-01-08', 0], // Sunday to Monday
    ['2024-01-08', '2024-01-01', 0], // end before start
    ['2024-01-01', '2024-12-31', 313], // 365 days of a leap year less 52 Sundays
    ['2024-03-30', '2024-04-02', 2], // across the spring change
    ['2024-10-26', '2024-10-29', 2], // across the autumn change
    ['2024-02-28', '2024-03-01', 2], // leap day counted
    ['', '2024-01-08', 0],
    ['2024-01-01', 'bientôt', 0],
    ['2024-02-30', '2024-03-05', 0], // no such day
    ['2024-1-1', '2024-01-08', 0],
  ])('%s → %s = %i', (start, end, expected) => {
    expect(workingDaysBetween(start, end)).toBe(expected);
  });
});

describe('inclusive days', () => {
  it.each([
    ['2024-01-01', '2024-01-01', 1],
    ['2024-01-01', '2024-01-05', 5],
    ['2024-01-05', '2024-01-04', 0],
    ['2024-03-30', '2024-04-01', 3],
    ['2024-10-26', '2024-10-28', 3],
    ['2023-12-31', '2024-01-01', 2],
    ['', '2024-01-01', 0],
    ['2024-13-01', '2024-12-01', 0],
  ])('%s → %s = %i', (start, end, expected) => {
    expect(inclusiveDays(start, end)).toBe(expected);
  });
});

describe('add working days', () => {
  it.each([
    ['2024-01-01', 6, '2024-01-08'], // Sunday the 7th stepped over
    ['2024-01-01', 7, '2024-01-09'],
    ['2024-01-07', 0, '2024-01-07'], // n = 0 keeps even a Sunday
    ['2024-01-07', 1, '2024-01-08'],
    ['2024-01-07', 6, '2024-01-13'],
    ['2024-01-07', 7, '2024-01-15'],
    ['2024-01-06', 1, '2024-01-08'], // Saturday + 1 skips Sunday
    ['2024-01-01', -3, '2024-01-01'],
    ['2024-01-01', 'abc', '2024-01-01'],
    ['2024-01-01', undefined, '2024-01-01'],
    ['2024-02-27', 3, '2024-03-01'],
    ['2024-03-29', 2, '2024-04-01'], // Friday + 2 across the spring change
    ['2024-01-01', 313, '2024-12-31'],
  ])('%s + %s = %s', (start, n, expected) => {
    expect(addWorkingDays(start, n)).toBe(expected);
  });

  it('matches a day-by-day walk and the working-day count for every start weekday', () => {
    const starts = ['2024-01-01', '2024-01-02', '2024-01-03', '2024-01-04', '2024-01-05', '2024-01-06', '2024-01-07'];
    for (const start of starts) {
      for (let n = 0; n <= 40; n += 1) {
        const end = addWorkingDays(start, n);
        const startsOnSunday = start === '2024-01-07';
        expect(workingDaysBetween(start, end)).toBe(startsOnSunday && n > 0 ? n - 1 : n);
        // The walk stops on the working day that used up the last of n.
        if (n > 0) expect(new Date(`${end}T12:00:00Z`).getUTCDay()).not.toBe(0);
      }
    }
  });

  it('starts from today when no start is given', () => {
    const monday = new Date(2024, 0, 1, 9, 0);
    expect(addWorkingDays('', 6, monday)).toBe('2024-01-08');
  });
});

describe('end date for a number of days', () => {
  it.each([
    ['2024-01-01', 5, '2024-01-05'],
    ['2024-01-01', 1, '2024-01-01'],
    ['2024-01-01', 0, '2024-01-01'],
    ['2024-01-01', undefined, '2024-01-01'],
    ['2024-01-01', -4, '2024-01-01'],
    ['2024-01-30', 3, '2024-02-01'],
    ['2024-03-30', 3, '2024-04-01'],
    ['2024-12-31', 2, '2025-01-01'],
  ])('%s for %s days ends %s', (start, n, expected) => {
    expect(endDateForDays(start, n)).toBe(expected);
  });

  it('gives back n inclusive days for every n', () => {
    for (let n = 1; n <= 400; n += 1) {
      expect(inclusiveDays('2024-02-20', endDateForDays('2024-02-20', n))).toBe(n);
    }
  });

  it('starts from today when no start is given', () => {
    expect(endDateForDays(undefined, 3, new Date(2024, 9, 26, 23, 45))).toBe('2024-10-28');
  });
});
