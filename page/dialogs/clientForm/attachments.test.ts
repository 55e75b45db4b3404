import { describe, expect, it } from 'vitest';
import { isShowableAttachment, piecesFromJson, showableAttachments } from './attachments';

describe('attachments that may be drawn or opened', () => {
  it.each([
    ['data:image/png;base64,iVBORw0KGgo=', true],
    ['data:image/jpeg;base64,/9j/4AAQ+SkZJRg==', true],
    ['DATA:IMAGE/WEBP;BASE64,UklGR', true],
    ['data:image/png;base64,iVBO\nRw0K', true],
    ['data:image/x-icon;base64,AAAB', true],
    ['data:image/svg+xml;base64,PHN2Zz48c2NyaXB0Lz48L3N2Zz4=', false],
    ['data:image/SVG+XML;base64,PHN2Zz4=', false],
    ['data:image/png,<svg onload=alert(1)>', false],
    ['data:image/png;base64,AAAA"><script>', false],
    ['data:text/html;base64,PHNjcmlwdD4=', false],
    ['data:application/pdf;base64,JVBERi0=', false],
    ['javascript:alert(1)', false],
    [' javascript:alert(1)//data:image/png;base64,AAAA', false],
    ['http://example.com/cin.png', false],
    ['https://example.com/cin.png', false],
    ['/native/rental-clients', false],
    ['', false],
    [42, false],
    [null, false],
  ])('%j → %s', (value, showable) => {
    expect(isShowableAttachment(value)).toBe(showable);
  });

  it('keeps the drawable ones in their order', () => {
    expect(showableAttachments(['data:image/png;base64,AA', 'javascript:alert(1)', 'data:image/gif;base64,BB', 'https://x.test/a.png'])).toEqual([
      'data:image/png;base64,AA',
      'data:image/gif;base64,BB',
    ]);
  });
});

describe('attachments read from pieces_json', () => {
  it.each([
    ['a JSON array', '["data:image/png;base64,AA","data:image/gif;base64,BB"]', ['data:image/png;base64,AA', 'data:image/gif;base64,BB']],
    ['an empty array', '[]', []],
    ['empty text', '', []],
    ['null', null, []],
    ['a JSON object', '{"0":"data:image/png;base64,AA"}', []],
    ['a JSON string', '"data:image/png;base64,AA"', []],
    ['text that is not JSON', 'data:image/png;base64,AA', []],
    ['an array with other values', '["data:image/png;base64,AA",3,null,{"a":1}]', ['data:image/png;base64,AA']],
  ])('%s', (_case, text, pieces) => {
    expect(piecesFromJson(text)).toEqual(pieces);
  });
});
