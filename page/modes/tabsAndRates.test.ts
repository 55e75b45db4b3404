import { describe, expect, it } from 'vitest';
import { parseCustomTabs } from './customTabs';
import { firstRateOfTab, normaliseRates, parseRateList, ratesOfTab } from './rates';
import { tabIdSlug } from './slug';
import { idsOfMode, saleTabOrder, type CustomTab } from './tabs';

const MOTO = [7000, 8000, 10000, 12000, 13000, 32000];
const BIKE = [4000];

describe('rate list parsing', () => {
  it.each([
    ['8000, 7000,8000', [], [7000, 8000]],
    ['7 000', [], [7]],
    ['abc,-5,0', [1, 2], [1, 2]],
    ['', [4000], [4000]],
    [null, [4000], [4000]],
    ['  12000x, +9000 , 5.5', [], [5, 9000, 12000]],
    ['0, -3', [], []],
  ])('%j with defaults %j → %j', (text, defaults, expected) => {
    expect(parseRateList(text, defaults)).toEqual(expected);
  });
});

describe('rate normalising', () => {
  it.each([
    [[9000, '7000', 9000, 8000.7], MOTO, [7000, 8000, 9000]],
    [[], BIKE, BIKE],
    [undefined, MOTO, MOTO],
    ['8000', MOTO, MOTO],
    [[0, -1, 'x', null], BIKE, BIKE],
  ])('%j → %j', (value, defaults, expected) => {
    expect(normaliseRates(value, defaults)).toEqual(expected);
  });
});

describe('custom tab parsing', () => {
  it.each([
    ['not json', []],
    ['{"id":"x","label":"X"}', []],
    ['', []],
    [null, []],
    ['[{"label":"moto"}]', []],
    ['[{"id":"bicyclette","label":"Vélo"}]', []],
    ['[{"id":"x","label":"   "}]', []],
  ])('%j gives no tab', (text, expected) => {
    expect(parseCustomTabs(text, MOTO, BIKE)).toEqual(expected);
  });

  it('reads ids, labels, base types and rates, keeping stored order and duplicates', () => {
    const text = JSON.stringify([
      { id: 'tuk', label: ' tuk tuk ', baseType: 'moto', rates: [15000, 9000] },
      { label: 'Vélo électrique', baseType: 'bicyclette', rates: [] },
      { id: 12, label: 'scooter', baseType: 'Bicyclette' },
      { id: 'tuk', label: 'AUTRE', baseType: 'bicyclette', rates: ['5000'] },
    ]);
    expect(parseCustomTabs(text, MOTO, BIKE)).toEqual([
      { id: 'tuk', label: 'TUK TUK', baseType: 'moto', rates: [9000, 15000] },
      { id: 'velo_electrique', label: 'VÉLO ÉLECTRIQUE', baseType: 'bicyclette', rates: BIKE },
      { id: '12', label: 'SCOOTER', baseType: 'moto', rates: MOTO },
      { id: 'tuk', label: 'AUTRE', baseType: 'bicyclette', rates: [5000] },
    ]);
  });
});

describe('tab id slug', () => {
  it.each([
    ['Tuk Tuk 2', 'tuk_tuk_2'],
    ['VÉLO', 'velo'],
    ['  Vélo électrique ', 'velo_electrique'],
    ['--Moto (Gros)--', 'moto_gros'],
    ['Çà & là', 'ca_la'],
    ['!!!', 'onglet_1700000000000'],
    ['', 'onglet_1700000000000'],
  ])('%j → %s', (label, expected) => {
    expect(tabIdSlug(label, 1700000000000)).toBe(expected);
  });
});

describe('sale tab order', () => {
  const tab = (label: string, baseType: 'moto' | 'bicyclette'): CustomTab => ({ id: tabIdSlug(label), label, baseType, rates: [] });

  it('puts moto-based tabs after MOTO and bicycle-based ones after BICYCLETTE, in French order', () => {
    const custom = [
      tab('MOTO 10', 'moto'),
      tab('VTT', 'bicyclette'),
      tab('ÉLECTRIQUE', 'moto'),
      tab('MOTO 2', 'moto'),
      tab('enduro', 'moto'),
      tab('BMX', 'bicyclette'),
    ];
    expect(saleTabOrder(custom).map((t) => t.label)).toEqual([
      'MOTO', 'ÉLECTRIQUE', 'enduro', 'MOTO 2', 'MOTO 10', 'BICYCLETTE', 'BMX', 'VTT',
    ]);
  });

  it('keeps the stored order of labels that compare equal', () => {
    const first = { ...tab('Électrique', 'moto'), id: 'first' };
    const second = { ...tab('ELECTRIQUE', 'moto'), id: 'second' };
    expect(saleTabOrder([first, second]).map((t) => t.id)).toEqual(['moto', 'first', 'second', 'bicyclette']);
    expect(saleTabOrder([second, first]).map((t) => t.id)).toEqual(['moto', 'second', 'first', 'bicyclette']);
  });

  it('gives each mode its ids', () => {
    expect(idsOfMode('sale', [tab('ZZ', 'moto')])).toEqual(['moto', 'zz', 'bicyclette']);
    expect(idsOfMode('daily', [tab('ZZ', 'moto')])).toEqual(['daily_simple']);
    expect(idsOfMode('onetime', [])).toEqual([
      'one_time_voiture', 'one_time_moto', 'one_time_tuctuc', 'one_time_bicyclette', 'one_time_autres',
    ]);
  });
});

describe('rates of a tab', () => {
  const lists = { motoList: [7000, 8000, 32000], bikeList: [3000, 4000] };
  it.each([
    [{ id: 'moto', label: 'MOTO', baseType: 'moto' }, [7000, 8000, 32000], 7000],
    [{ id: 'bicyclette', label: 'BICYCLETTE', baseType: 'bicyclette' }, [3000, 4000], 3000],
    [{ id: 'x', label: 'X', baseType: 'moto', rates: [9000] }, [9000], 9000],
    [{ id: 'y', label: 'Y', baseType: 'bicyclette', rates: [] }, [3000, 4000], 3000],
    [{ id: 'daily_simple', label: 'LOCATION JOURNALIÈRE', baseType: 'daily' }, [], 8000],
  ] as const)('%j', (tab, rates, first) => {
    expect(ratesOfTab(tab as never, lists)).toEqual(rates);
    expect(firstRateOfTab(tab as never, lists)).toBe(first);
  });

  it('falls back to 4000 for an empty bicycle list and 8000 otherwise', () => {
    const empty = { motoList: [], bikeList: [] };
    expect(firstRateOfTab({ id: 'bicyclette', label: 'BICYCLETTE', baseType: 'bicyclette' }, empty)).toBe(4000);
    expect(firstRateOfTab({ id: 'moto', label: 'MOTO', baseType: 'moto' }, empty)).toBe(8000);
  });
});
