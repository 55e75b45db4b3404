import { describe, expect, it } from 'vitest';
import type { CustomTab } from '../../modes/tabs';
import { passwordToStore, saveActionPassword, MESSAGE_PASSWORD_INVALID, MESSAGE_PASSWORD_SAVED } from './actionPassword';
import { openingTexts } from './openingTexts';

const tab = (id: string, baseType: 'moto' | 'bicyclette', rates: number[]): CustomTab => ({ id, label: id.toUpperCase(), baseType, rates });

describe('rate texts at opening', () => {
  it('joins each list with a comma and a blank; a tab without rates shows its base list', () => {
    const lists = { motoList: [7000, 8000, 10000], bikeList: [3000, 4000] };
    const tabs = [tab('tuk', 'moto', [15000, 20000]), tab('scooter', 'moto', []), tab('vtt', 'bicyclette', []), tab('bmx', 'bicyclette', [2500])];
    expect(openingTexts(lists, tabs)).toEqual({
      motoText: '7000, 8000, 10000',
      bikeText: '3000, 4000',
      rateTexts: { tuk: '15000, 20000', scooter: '7000, 8000, 10000', vtt: '3000, 4000', bmx: '2500' },
    });
  });

  it('gives a single rate alone and no tab texts when there is no custom tab', () => {
    expect(openingTexts({ motoList: [9000], bikeList: [4000] }, [])).toEqual({ motoText: '9000', bikeText: '4000', rateTexts: {} });
  });
});

describe('action password', () => {
  it.each([
    ['  1234  ', '1234'],
    ['\tcode secret\n', 'code secret'],
    ['abc', 'abc'],
    ['', null],
    ['   \t ', null],
  ])('typed %j is stored as %j', (typed, stored) => {
    expect(passwordToStore(typed)).toBe(stored);
  });

  it.each([
    ['blank: refused, nothing sent', '   ', [], [MESSAGE_PASSWORD_INVALID]],
    ['trimmed before it is sent', ' 2468 ', [['rental_edit_password', '2468']], [MESSAGE_PASSWORD_SAVED]],
  ])('%s', async (_case, typed, writes, messages) => {
    const written: [string, string][] = [];
    const shown: string[] = [];
    await saveActionPassword(typed, { write: async (key, value) => void written.push([key, value]), show: (text) => void shown.push(text) });
    expect(written).toEqual(writes);
    expect(shown).toEqual(messages);
  });

  it('announces the password even when its write fails, as the answer is not examined', async () => {
    const shown: string[] = [];
    await saveActionPassword('9999', { write: () => Promise.reject(new Error('hors service')), show: (text) => void shown.push(text) });
    expect(shown).toEqual([MESSAGE_PASSWORD_SAVED]);
  });
});
