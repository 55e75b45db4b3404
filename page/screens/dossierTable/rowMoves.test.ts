import { expect, it } from 'vitest';
import { rowAfterKey } from './rowMoves';

it.each([
  ['ArrowDown', 0, 3, 1],
  ['ArrowDown', 2, 3, 2],
  ['ArrowUp', 2, 3, 1],
  ['ArrowUp', 0, 3, 0],
  ['Home', 2, 3, 0],
  ['End', 0, 3, 2],
  ['ArrowDown', 0, 1, 0],
  ['End', 0, 0, null],
  ['Tab', 1, 3, null],
  ['Enter', 1, 3, null],
] as const)('%s from row %i of %i goes to %s', (key, from, count, to) => {
  expect(rowAfterKey(key, from, count)).toBe(to);
});
