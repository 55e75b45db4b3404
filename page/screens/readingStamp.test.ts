import { describe, expect, it } from 'vitest';
import { noteRequestSent } from '../bridge/writesSent';
import { sameStamp, stampBeforeReading, type ReadingStamp } from './readingStamp';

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
