import { describe, expect, it } from 'vitest';
import type { CustomTab } from '../../modes/tabs';
import { passwordToStore, saveActionPassword, MESSAGE_CURRENT_PASSWORD_WRONG, MESSAGE_PASSWORD_INVALID, MESSAGE_PASSWORD_SAVED } from './actionPassword';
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

  /** Steps whose check admits the current password "1234" alone, recording what is checked, written and told. */
  function recordingSteps(write?: () => Promise<unknown>) {
    const checked: string[] = [];
    const written: [string, string][] = [];
    const shown: string[] = [];
    const steps = {
      admits: async (current: string) => {
        checked.push(current);
        return current === '1234';
      },
      write: write ?? (async (key: string, value: string) => void written.push([key, value])),
      show: (text: string) => void shown.push(text),
    };
    return { steps, checked, written, shown };
  }

  it.each([
    ['blank: refused before anything is checked', '1234', '   ', [], [], [MESSAGE_PASSWORD_INVALID], false],
    ['no current password: refused, nothing sent', '', '2468', [''], [], [MESSAGE_CURRENT_PASSWORD_WRONG], false],
    ['wrong current password: refused, nothing sent', '9999', '2468', ['9999'], [], [MESSAGE_CURRENT_PASSWORD_WRONG], false],
    ['current password checked untrimmed, as the gate does', ' 1234', '2468', [' 1234'], [], [MESSAGE_CURRENT_PASSWORD_WRONG], false],
    ['right current password: the new one trimmed before it is sent', '1234', ' 2468 ', ['1234'], [['rental_edit_password', '2468']], [MESSAGE_PASSWORD_SAVED], true],
  ])('%s', async (_case, current, typed, checks, writes, messages, changed) => {
    const { steps, checked, written, shown } = recordingSteps();
    expect(await saveActionPassword(current, typed, steps)).toBe(changed);
    expect(checked).toEqual(checks);
    expect(written).toEqual(writes);
    expect(shown).toEqual(messages);
  });

  it('announces the password even when its write fails, as the answer is not examined', async () => {
    const { steps, shown } = recordingSteps(() => Promise.reject(new Error('hors service')));
    await saveActionPassword('1234', '9999', steps);
    expect(shown).toEqual([MESSAGE_PASSWORD_SAVED]);
  });
});
