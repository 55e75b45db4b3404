import { describe, expect, it } from 'vitest';
import { headerBoxTicked, NO_TICKS, ticksAfterHeaderBox, withTickToggled } from './ticks';

const sorted = (ticked: ReadonlySet<number>) => [...ticked].sort((a, b) => a - b);

describe('history ticks', () => {
  it('a row box adds its id, then removes it, without touching the other ticks', () => {
    const once = withTickToggled(new Set([1]), 5);
    expect(sorted(once)).toEqual([1, 5]);
    expect(sorted(withTickToggled(once, 5))).toEqual([1]);
  });

  it.each([
    ['no visible row', [], [1, 2], false],
    ['every visible row ticked', [1, 2], [1, 2], true],
    ['every visible row ticked, hidden ones too', [1, 2], [1, 2, 7], true],
    ['one visible row not ticked', [1, 2, 3], [1, 2, 7], false],
    ['nothing ticked', [1], [], false],
  ] as const)('header box with %s', (_case, visible, ticked, expected) => {
    expect(headerBoxTicked(visible, new Set(ticked))).toBe(expected);
  });

  it('ticking the header box under a filter, then clearing the filter, leaves only the rows that were visible', () => {
    const ticked = ticksAfterHeaderBox(true, [2, 4]);
    expect(sorted(ticked)).toEqual([2, 4]);
    expect(headerBoxTicked([1, 2, 3, 4], ticked)).toBe(false);
  });

  it('ticking the header box replaces ticks that the filter hides', () => {
    const hiddenTicked = new Set([9]);
    expect(headerBoxTicked([2, 4], hiddenTicked)).toBe(false);
    expect(sorted(ticksAfterHeaderBox(true, [2, 4]))).toEqual([2, 4]);
  });

  it('unticking the header box empties every tick, hidden ones included', () => {
    expect(ticksAfterHeaderBox(false, [2, 4]).size).toBe(0);
    expect(NO_TICKS.size).toBe(0);
  });
});
