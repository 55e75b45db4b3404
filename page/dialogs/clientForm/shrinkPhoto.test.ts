import { describe, expect, it } from 'vitest';
import { fittedSize, shrinkPhoto } from './shrinkPhoto';

describe('photographs kept at the reading size', () => {
  it.each([
    [{ width: 4000, height: 3000 }, { width: 1600, height: 1200 }],
    [{ width: 3000, height: 4000 }, { width: 1200, height: 1600 }],
    [{ width: 4624, height: 2084 }, { width: 1600, height: 721 }],
    [{ width: 1601, height: 10 }, { width: 1600, height: 10 }],
    [{ width: 20000, height: 3 }, { width: 1600, height: 1 }],
    [{ width: 1600, height: 1200 }, null],
    [{ width: 800, height: 600 }, null],
    [{ width: 0, height: 0 }, null],
  ])('%o is drawn at %o', (size, fitted) => {
    expect(fittedSize(size)).toEqual(fitted);
  });

  it('keeps what is not a photograph exactly as it is, without decoding it', async () => {
    const kept = [
      `data:application/pdf;base64,${'J'.repeat(100)}`,
      'data:image/svg+xml;base64,PHN2Zz4=',
      'data:image/gif;base64,R0lGODlhAQABAAAAACw=',
      'javascript:alert(1)',
    ];
    for (const piece of kept) expect(await shrinkPhoto(piece)).toBe(piece);
  });
});
