import { describe, expect, it, vi } from 'vitest';
import { loadAgencyIdentity } from './agencyIdentity';
import { addCustomTab, currentTabAfterRemoval, removeCustomTab, MESSAGE_TAB_EXISTS, MESSAGE_TAB_NAME_MISSING, QUESTION_REMOVE_USED_TAB } from './customTabEditing';
import { loadRatesAndTabs } from './rateAndTabLoad';
import { saveRatesTabsAndAgency, MESSAGE_LIST_WITHOUT_RATE, MESSAGE_TAB_WITHOUT_RATE } from './saveSettings';
import type { SettingRead, SettingsPort } from './settingsPort';

/** Settings kept in a map; keys listed in `failing` answer as failed reads or writes. */
function memorySettings(values: Record<string, string | null>, failing: string[] = []) {
  const written: [string, string][] = [];
  const port: SettingsPort = {
    async read(key): Promise<SettingRead> {
      if (failing.includes(key)) return { ok: false, value: null };
      return { ok: true, value: values[key] ?? null };
    },
    async write(key, value) {
      if (failing.includes(key)) return 'disque plein';
      written.push([key, value]);
      values[key] = value;
      return null;
    },
  };
  return { port, written };
}

const LISTS = { motoList: [7000, 8000, 32000], bikeList: [4000] };

describe('rate and tab load', () => {
  it.each([
    ['8000', '4000', '[]', [7000, 8000, 32000], [4000], 0, 7000],
    ['', '', '[]', [7000, 8000, 10000, 12000, 13000, 32000], [4000], 0, 7000],
    ['pas de tarif', '3000,2500', 'not json', [7000, 8000, 10000, 12000, 13000, 32000], [2500, 3000], 0, 7000],
    [null, null, null, [7000, 8000, 10000, 12000, 13000, 32000], [4000], 0, 7000],
    ['9000', '4000', '[{"id":"tuk","label":"Tuk","rates":[]}]', [7000, 9000, 32000], [4000], 1, 7000],
  ])('moto %j, bike %j, tabs %j', async (moto, bike, tabs, motoList, bikeList, tabCount, selected) => {
    const { port } = memorySettings({ rental_moto_rates: moto, rental_bike_rates: bike, rental_custom_tabs: tabs });
    const loaded = await loadRatesAndTabs(port);
    expect(loaded.motoList).toEqual(motoList);
    expect(loaded.bikeList).toEqual(bikeList);
    expect(loaded.customTabs).toHaveLength(tabCount);
    expect(loaded.selectedRate).toBe(selected);
  });

  it('gives a custom tab without rates the loaded moto list', async () => {
    const { port } = memorySettings({ rental_moto_rates: '9000', rental_custom_tabs: '[{"id":"tuk","label":"Tuk"}]' });
    expect((await loadRatesAndTabs(port)).customTabs[0].rates).toEqual([7000, 9000, 32000]);
  });

  it('counts a failed custom tab read as no tab, and rejects when a rate list cannot be read', async () => {
    const tabsFail = memorySettings({ rental_moto_rates: '8000' }, ['rental_custom_tabs']);
    expect((await loadRatesAndTabs(tabsFail.port)).customTabs).toEqual([]);
    const motoFail = memorySettings({}, ['rental_moto_rates']);
    await expect(loadRatesAndTabs(motoFail.port)).rejects.toThrow();
    const bikeFail = memorySettings({}, ['rental_bike_rates']);
    await expect(loadRatesAndTabs(bikeFail.port)).rejects.toThrow();
  });
});

describe('agency identity load', () => {
  it('reads the eight values, leaving missing, null and failed ones empty', async () => {
    const { port } = memorySettings(
      { agency_nom: 'RABE', agency_prenoms: null, agency_telephone: '034 00 000 00', agency_email: 'a@b.mg' },
      ['agency_email'],
    );
    expect(await loadAgencyIdentity(port)).toEqual({
      nom: 'RABE', prenoms: '', raison_sociale: '', telephone: '034 00 000 00', adresse: '', email: '', nif: '', stat: '',
    });
  });
});

describe('adding a custom tab', () => {
  const existing = { customTabs: [{ id: 'tuctuc', label: 'TUCTUC', baseType: 'moto' as const, rates: [9000] }], rateTexts: {} };

  it.each([
    ['   ', MESSAGE_TAB_NAME_MISSING],
    ['tuctuc', MESSAGE_TAB_EXISTS],
    ['Bicyclette', MESSAGE_TAB_EXISTS],
    ['moto', MESSAGE_TAB_EXISTS],
    ['tuc tuc', null],
  ])('%j → %j', (name, message) => {
    const outcome = addCustomTab(existing, name, 'moto', LISTS);
    expect(outcome.ok ? null : outcome.message).toBe(message);
  });

  it('takes the bike list for a bicycle base and sorts bicycle tabs first, then by label', () => {
    const outcome = addCustomTab(existing, ' Vélo électrique ', 'bicyclette', LISTS);
    expect(outcome).toEqual({
      ok: true,
      draft: {
        customTabs: [
          { id: 'velo_electrique', label: 'VÉLO ÉLECTRIQUE', baseType: 'bicyclette', rates: [4000] },
          { id: 'tuctuc', label: 'TUCTUC', baseType: 'moto', rates: [9000] },
        ],
        rateTexts: { velo_electrique: '4000' },
      },
    });
  });

  it('copies the list in use, not a reference to it', () => {
    const outcome = addCustomTab({ customTabs: [], rateTexts: {} }, 'ZZ', 'moto', LISTS);
    if (!outcome.ok) throw new Error(outcome.message);
    expect(outcome.draft.customTabs[0].rates).toEqual(LISTS.motoList);
    expect(outcome.draft.customTabs[0].rates).not.toBe(LISTS.motoList);
    expect(outcome.draft.rateTexts.zz).toBe('7000, 8000, 32000');
  });
});

describe('removing a custom tab', () => {
  const draft = {
    customTabs: [
      { id: 'zz', label: 'ZZ', baseType: 'moto' as const, rates: [8000] },
      { id: 'aa', label: 'AA', baseType: 'moto' as const, rates: [8000] },
    ],
    rateTexts: { zz: '8000', aa: '8000' },
  };

  it('removes an unused tab without asking', async () => {
    const confirm = vi.fn(async () => true);
    const after = await removeCustomTab(draft, 'zz', { dossiers: [{ id: 1, type: 'zz', is_completed: 1 }], clients: [] }, confirm);
    expect(confirm).not.toHaveBeenCalled();
    expect(after).toEqual({ customTabs: [draft.customTabs[1]], rateTexts: { aa: '8000' } });
  });

  it.each([
    ['an open dossier', { dossiers: [{ id: 1, type: 'zz', is_completed: 0 }], clients: [] }],
    ['a client', { dossiers: [], clients: [{ id: 3, rental_type: 'zz' }] }],
  ])('asks first when %s uses it, and keeps it on no', async (_case, used) => {
    const declined = vi.fn(async () => false);
    expect(await removeCustomTab(draft, 'zz', used, declined)).toBeNull();
    expect(declined).toHaveBeenCalledWith(QUESTION_REMOVE_USED_TAB);
    const accepted = await removeCustomTab(draft, 'zz', used, async () => true);
    expect(accepted?.customTabs.map((t) => t.id)).toEqual(['aa']);
  });

  it('moves the current tab to MOTO only when it was the removed one', () => {
    expect(currentTabAfterRemoval('zz', 'zz')).toBe('moto');
    expect(currentTabAfterRemoval('aa', 'zz')).toBe('aa');
  });
});

describe('saving rates, tabs and agency identity', () => {
  const baseDraft = { motoText: '8000, 7000', bikeText: '4000', customTabs: [], rateTexts: {}, agency: { nom: 'RABE' } };

  it.each([
    [{ motoText: '0, -3' }, MESSAGE_LIST_WITHOUT_RATE],
    [{ bikeText: '' }, MESSAGE_LIST_WITHOUT_RATE],
    [{ customTabs: [{ id: 'x', label: 'X', baseType: 'moto', rates: [8000] }], rateTexts: { x: 'aucune' } }, MESSAGE_TAB_WITHOUT_RATE],
  ])('refuses %j and writes nothing', async (change, message) => {
    const { port, written } = memorySettings({});
    expect(await saveRatesTabsAndAgency({ ...baseDraft, ...change } as never, port)).toEqual({ ok: false, message });
    expect(written).toEqual([]);
  });

  it('writes the lists, the tabs in sale tab order and the eight agency values, in order', async () => {
    const { port, written } = memorySettings({});
    const draft = {
      ...baseDraft,
      customTabs: [
        { id: 'aa', label: 'AA', baseType: 'bicyclette' as const, rates: [3000] },
        { id: 'zz', label: 'ZZ', baseType: 'moto' as const, rates: [9000, 8000] },
      ],
      rateTexts: { aa: '3500, 3000, 3500' },
    };
    const outcome = await saveRatesTabsAndAgency(draft, port);
    expect(written).toEqual([
      ['rental_moto_rates', '7000,8000'],
      ['rental_bike_rates', '4000'],
      ['rental_custom_tabs', '[{"id":"zz","label":"ZZ","baseType":"moto","rates":[8000,9000]},{"id":"aa","label":"AA","baseType":"bicyclette","rates":[3000,3500]}]'],
      ['agency_nom', 'RABE'],
      ['agency_prenoms', ''],
      ['agency_raison_sociale', ''],
      ['agency_telephone', ''],
      ['agency_adresse', ''],
      ['agency_email', ''],
      ['agency_nif', ''],
      ['agency_stat', ''],
    ]);
    expect(outcome).toMatchObject({ ok: true, motoList: [7000, 8000], bikeList: [4000] });
  });

  it('stops at a refused write and reports it', async () => {
    const { port, written } = memorySettings({}, ['rental_custom_tabs']);
    const outcome = await saveRatesTabsAndAgency(baseDraft, port);
    expect(outcome).toEqual({ ok: false, message: 'Enregistrement des paramètres interrompu : disque plein' });
    expect(written.map(([key]) => key)).toEqual(['rental_moto_rates', 'rental_bike_rates']);
  });
});
