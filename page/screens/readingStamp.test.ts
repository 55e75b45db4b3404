import { describe, expect, it } from 'vitest';
import { noteRequestSent } from '../bridge/writesSent';
import { sameStamp, stampAfterOwnWrite, stampBeforeReading, type ReadingStamp } from './readingStamp';

const shown: ReadingStamp = { version: '7-4096-1', writes: 3, day: '2026-12-18' };

describe('reading stamps', () => {
  it.each([
    ['the same version, writes and day', { ...shown }, true],
    ['another version (a write by another program)', { ...shown, version: '8-4096-1' }, false],
    ['a write sent by this page', { ...shown, writes: 4 }, false],
    ['another day', { ...shown, day: '2026-12-19' }, false],
    ['no version to compare', null, false],
  ])('%s → same: %s', (_what, later, same) => {
    expect(sameStamp(shown, later)).toBe(same);
  });

  it('never matches when the first reading had no stamp', () => {
    expect(sameStamp(null, shown)).toBe(false);
  });

  it('counts the writes sent before the version is asked', async () => {
    const before = await stampBeforeReading('2026-12-18', async () => 'v1');
    // A write sent while the version is on its way makes the next stamp differ from this one.
    const during = await stampBeforeReading('2026-12-18', async () => {
      noteRequestSent('POST');
      return 'v1';
    });
    const after = await stampBeforeReading('2026-12-18', async () => 'v1');
    expect(sameStamp(before, during)).toBe(true);
    expect(sameStamp(during, after)).toBe(false);
    noteRequestSent('GET');
    expect(sameStamp(after, await stampBeforeReading('2026-12-18', async () => 'v1'))).toBe(true);
  });

  it('has no stamp when the store tells no version', async () => {
    expect(await stampBeforeReading('2026-12-18', async () => null)).toBeNull();
  });
});

describe('the stamp after a write of this page read back', () => {
  // The lists shown were stamped at counter 7 with 3 writes sent; the page's write is its 4th.
  it.each([
    ['its own write alone: the counter moved by one', 4, '8-4096-2', '2026-12-18', true],
    ['another program wrote too', 4, '9-4096-2', '2026-12-18', false],
    ['nothing was written (a refused write)', 4, '7-4096-2', '2026-12-18', false],
    ['another write of this page since the stamp', 5, '8-4096-2', '2026-12-18', false],
    ['a write already counted in the stamp', 3, '8-4096-2', '2026-12-18', false],
    ['another day', 4, '8-4096-2', '2026-12-19', false],
    ['no version behind the read-back', 4, null, '2026-12-18', false],
    ['a version without a counter', 4, 'x-4096-2', '2026-12-18', false],
  ])('%s', (_what, writes, version, day, kept) => {
    const after = stampAfterOwnWrite(shown, writes, version, day);
    expect(after).toEqual(kept ? { version, writes, day } : null);
  });

  it('follows the counter across its wrap to zero, and needs a stamp to start from', () => {
    const wrapping = { ...shown, version: '4294967295-4096-1' };
    expect(stampAfterOwnWrite(wrapping, 4, '0-4096-2', shown.day)).toEqual({ version: '0-4096-2', writes: 4, day: shown.day });
    expect(stampAfterOwnWrite(null, 4, '8-4096-2', shown.day)).toBeNull();
  });
});
