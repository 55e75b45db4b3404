import { describe, expect, it } from 'vitest';
import type { Movement } from '../../calc/records';
import { HistoryRowsLoader, windowIds } from './historyRowsLoader';
import type { FirstIds } from './movementReads';
import type { HistoryFilter } from './visibleMovements';

/** A read the test answers by hand. */
interface Pending<T> {
  asked: T;
  answer(value: unknown): Promise<void>;
  fail(): Promise<void>;
}

/** Lets every promise callback queued so far run. */
const settle = () => new Promise<void>((resolve) => setTimeout(resolve, 0));

/** withFirstIds: the core also answers the first ids with the count of all; paints: the paints the loader waited for. */
function fakeCore(withFirstIds = false) {
  const paints: (() => void)[] = [];
  const idReads: Pending<HistoryFilter>[] = [];
  const firstReads: Pending<[HistoryFilter, number]>[] = [];
  const recordReads: Pending<number[]>[] = [];
  let redraws = 0;
  const pending = <T,>(list: Pending<T>[], asked: T) =>
    new Promise<never>((resolve, reject) => {
      list.push({
        asked,
        answer: async (value) => {
          resolve(value as never);
          await settle();
        },
        fail: async () => {
          reject(new Error('refusé'));
          await settle();
        },
      });
    });
  const loader = new HistoryRowsLoader(
    {
      readIds: (filter) => pending(idReads, filter),
      readFirstIds: withFirstIds ? (filter, first): Promise<FirstIds> => pending(firstReads, [filter, first]) : undefined,
      painted: () => new Promise<void>((resolve) => paints.push(resolve)),
      readRecords: (ids) => pending(recordReads, [...ids]),
    },
    () => redraws++,
  );
  const paint = async () => {
    for (const done of paints.splice(0)) done();
    await settle();
  };
  return { loader, idReads, firstReads, recordReads, redraws: () => redraws, paint };
}

const filter = (textFilter: string): HistoryFilter => ({ modeIds: ['moto'], dateFilter: '', textFilter, sortKey: 'date_desc' });
const record = (id: number, note = ''): Movement => ({ id, note });
const range = (from: number, to: number) => Array.from({ length: to - from + 1 }, (_, k) => from + k);
const shownRows = (loader: HistoryRowsLoader) => loader.shown.ids.map((id) => [id, loader.shown.records.get(id)?.note ?? null]);

describe('history rows loader', () => {
  it('shows the ids and the rows in view together, once the records of the first rows are read', async () => {
    const core = fakeCore();
    core.loader.show(filter(''), 1);
    expect(core.idReads.map((read) => read.asked)).toEqual([filter('')]);
    await core.idReads[0].answer(range(1, 100));
    // Only the rows drawn first are read.
    expect(core.recordReads.map((read) => read.asked)).toEqual([range(1, 40)]);
    expect(core.loader.shown.ids).toEqual([]);
    await core.recordReads[0].answer(range(1, 40).map((id) => record(id, `n${id}`)));
    expect(core.loader.shown.ids).toEqual(range(1, 100));
    expect(core.loader.shown.records.get(40)?.note).toBe('n40');
    expect(core.redraws()).toBe(1);

    // Scrolling further reads what the window lacks, once.
    core.loader.inView({ first: 30, last: 70 });
    core.loader.inView({ first: 30, last: 70 });
    expect(core.recordReads.map((read) => read.asked).slice(1)).toEqual([range(41, 71)]);
    await core.recordReads[1].answer(range(41, 71).map((id) => record(id)));
    expect(core.redraws()).toBe(2);
    expect(core.loader.shown.records.has(71)).toBe(true);
  });

  it('sends only the newest filter after the one out, and never shows an older answer', async () => {
    const core = fakeCore();
    core.loader.show(filter('r'), 1);
    core.loader.show(filter('ra'), 1);
    core.loader.show(filter('rak'), 1);
    await core.idReads[0].answer([1, 2, 3]);
    expect(core.idReads.map((read) => read.asked.textFilter)).toEqual(['r', 'rak']);
    expect(core.recordReads).toEqual([]);
    await core.idReads[1].answer([2]);
    await core.recordReads[0].answer([record(2)]);
    expect(core.loader.shown.ids).toEqual([2]);
  });

  it('drops rows whose records arrive after a newer filter was shown', async () => {
    const core = fakeCore();
    core.loader.show(filter('a'), 1);
    await core.idReads[0].answer([1, 2]);
    core.loader.show(filter('b'), 1);
    await core.idReads[1].answer([3]);
    await core.recordReads[1].answer([record(3, 'b')]);
    expect(shownRows(core.loader)).toEqual([[3, 'b']]);
    await core.recordReads[0].answer([record(1, 'a'), record(2, 'a')]);
    expect(shownRows(core.loader)).toEqual([[3, 'b']]);
  });

  it('keeps the previous rows until the new ones are ready, reusing records read since the last reload', async () => {
    const core = fakeCore();
    core.loader.show(filter(''), 1);
    await core.idReads[0].answer([5, 4, 3]);
    await core.recordReads[0].answer([record(5, 'cinq'), record(4, 'quatre'), record(3, 'trois')]);

    core.loader.show(filter('x'), 1);
    await core.idReads[1].answer([4, 9]);
    expect(core.recordReads[1].asked).toEqual([9]);
    expect(shownRows(core.loader)).toEqual([[5, 'cinq'], [4, 'quatre'], [3, 'trois']]);
    await core.recordReads[1].answer([record(9, 'neuf')]);
    expect(shownRows(core.loader)).toEqual([[4, 'quatre'], [9, 'neuf']]);
  });

  it('reads every record again after a data reload, showing the old rows until then and never mixing the two', async () => {
    const core = fakeCore();
    core.loader.show(filter(''), 1);
    await core.idReads[0].answer([5, 4]);
    await core.recordReads[0].answer([record(5, 'avant'), record(4, 'avant')]);

    core.loader.show(filter(''), 2);
    await core.idReads[1].answer([5, 4]);
    expect(core.recordReads[1].asked).toEqual([5, 4]);
    expect(shownRows(core.loader)).toEqual([[5, 'avant'], [4, 'avant']]);
    // Movement 4 was deleted meanwhile: the core leaves it out; it is not asked again.
    await core.recordReads[1].answer([record(5, 'après')]);
    expect(shownRows(core.loader)).toEqual([[5, 'après'], [4, null]]);
    core.loader.inView({ first: 0, last: 1 });
    expect(core.recordReads).toHaveLength(2);
  });

  it('after a failed record read shows the rows waiting, redraws nothing more, and asks again at the next look', async () => {
    const core = fakeCore();
    core.loader.show(filter(''), 1);
    await core.idReads[0].answer([1, 2]);
    await core.recordReads[0].fail();
    expect(shownRows(core.loader)).toEqual([[1, null], [2, null]]);
    const redraws = core.redraws();

    core.loader.inView({ first: 0, last: 1 });
    await core.recordReads[1].fail();
    expect(core.redraws()).toBe(redraws);
    core.loader.inView({ first: 0, last: 1 });
    await core.recordReads[2].answer([record(1, 'un'), record(2, 'deux')]);
    expect(shownRows(core.loader)).toEqual([[1, 'un'], [2, 'deux']]);
  });

  it('treats a failed ids read as no rows', async () => {
    const core = fakeCore();
    core.loader.show(filter(''), 1);
    await core.idReads[0].fail();
    expect(core.loader.shown.ids).toEqual([]);
    expect(core.redraws()).toBe(1);
  });

  it('stops redrawing once stopped', async () => {
    const core = fakeCore();
    core.loader.show(filter(''), 1);
    core.loader.stop();
    await core.idReads[0].answer([]);
    expect(core.redraws()).toBe(0);
  });
});

describe('history rows loader, first rows before the whole list', () => {
  const shownState = (loader: HistoryRowsLoader) => ({ ids: loader.shown.ids.length, total: loader.shown.total, complete: loader.shown.complete });

  it('draws the first rows from the first ids, then takes the whole list without reading them again', async () => {
    const core = fakeCore(true);
    core.loader.show(filter(''), 1);
    expect(core.firstReads.map((read) => read.asked)).toEqual([[filter(''), 40]]);
    expect(core.idReads).toEqual([]);
    await core.firstReads[0].answer({ ids: range(1, 40), total: 100 });
    expect(core.recordReads.map((read) => read.asked)).toEqual([range(1, 40)]);
    await core.recordReads[0].answer(range(1, 40).map((id) => record(id, `n${id}`)));
    expect(shownState(core.loader)).toEqual({ ids: 40, total: 100, complete: false });
    expect(core.loader.shown.records.get(1)?.note).toBe('n1');

    // The whole list is asked once the first rows are painted.
    expect(core.idReads).toEqual([]);
    await core.paint();
    expect(core.idReads.map((read) => read.asked)).toEqual([filter('')]);
    await core.idReads[0].answer(range(1, 100));
    expect(core.recordReads).toHaveLength(1);
    expect(shownState(core.loader)).toEqual({ ids: 100, total: 100, complete: true });
    expect(core.redraws()).toBe(2);
  });

  it('takes a short list whole from the first read', async () => {
    const core = fakeCore(true);
    core.loader.show(filter(''), 1);
    await core.firstReads[0].answer({ ids: [3, 2, 1], total: 3 });
    await core.recordReads[0].answer([record(3), record(2), record(1)]);
    expect(shownState(core.loader)).toEqual({ ids: 3, total: 3, complete: true });
    expect(core.idReads).toEqual([]);
  });

  it('sends only the newest filter after the first read out, and never shows the older one', async () => {
    const core = fakeCore(true);
    core.loader.show(filter('a'), 1);
    core.loader.show(filter('ab'), 1);
    await core.firstReads[0].answer({ ids: [1, 2], total: 50 });
    expect(core.recordReads).toEqual([]);
    expect(core.idReads).toEqual([]);
    expect(core.firstReads.map((read) => read.asked[0].textFilter)).toEqual(['a', 'ab']);
    await core.firstReads[1].answer({ ids: [2], total: 1 });
    await core.recordReads[0].answer([record(2, 'ab')]);
    expect(shownRows(core.loader)).toEqual([[2, 'ab']]);
  });

  it('a newer filter shown while the first rows are painted: its own first rows, not the older whole list', async () => {
    const core = fakeCore(true);
    core.loader.show(filter('a'), 1);
    await core.firstReads[0].answer({ ids: [1], total: 9 });
    await core.recordReads[0].answer([record(1, 'a')]);
    core.loader.show(filter('b'), 1);
    await core.paint();
    expect(core.idReads).toEqual([]);
    expect(core.firstReads.map((read) => read.asked[0].textFilter)).toEqual(['a', 'b']);
  });

  it('reads the whole list when the first read fails', async () => {
    const core = fakeCore(true);
    core.loader.show(filter(''), 1);
    await core.firstReads[0].fail();
    await core.idReads[0].answer([7, 8]);
    await core.recordReads[0].answer([record(7), record(8)]);
    expect(shownState(core.loader)).toEqual({ ids: 2, total: 2, complete: true });
  });

  it('reads only the whole list when the table shows rows far from the top', async () => {
    const core = fakeCore(true);
    core.loader.inView({ first: 500, last: 560 });
    core.loader.show(filter(''), 1);
    expect(core.firstReads).toEqual([]);
    await core.idReads[0].answer(range(1, 1000));
    expect(core.recordReads[0].asked).toEqual(range(501, 561));
  });
});

describe('rows read before showing a new list', () => {
  it.each([
    ['the window where it stands', range(1, 100), { first: 10, last: 14 }, range(11, 15)],
    ['moved back to cover the end of a shorter list', range(1, 12), { first: 10, last: 14 }, range(8, 12)],
    ['the whole of a list shorter than the window', [7, 8], { first: 10, last: 14 }, [7, 8]],
    ['nothing of an empty list', [], { first: 0, last: 39 }, []],
  ])('%s', (_case, ids, window, expected) => {
    expect(windowIds(ids, window)).toEqual(expected);
  });
});
