import { describe, expect, it } from 'vitest';
import { fillUntouched, OpeningReads } from './openingReads';

/** A read whose answer the test hands over when it chooses. */
function heldRead<A>() {
  let answer: (value: A) => void = () => undefined;
  let fail: (reason: unknown) => void = () => undefined;
  const promise = new Promise<A>((resolve, reject) => {
    answer = resolve;
    fail = reject;
  });
  return { promise, answer, fail };
}

type Fields = { nom: string; email: string; stat: string };
const stored: Fields = { nom: 'RAKOTO', email: 'agence@vora.mg', stat: '123' };

describe('filling the fields not typed into', () => {
  it.each([
    ['nothing typed: the read fills every field', [], stored],
    ['a typed field keeps its text, even emptied', ['nom'], { ...stored, nom: '' }],
    ['every field typed: nothing is filled', ['nom', 'email', 'stat'], { nom: '', email: '', stat: '' }],
  ])('%s', (_case, touched, expected) => {
    expect(fillUntouched({ nom: '', email: '', stat: '' }, stored, new Set(touched))).toEqual(expected);
  });

  it('leaves the fields the read does not name as they are', () => {
    expect(fillUntouched({ nom: 'typed', email: '', stat: 'x' }, { email: 'read' }, new Set())).toEqual({ nom: 'typed', email: 'read', stat: 'x' });
  });
});

describe('the reads of a dialog opening', () => {
  it('a read answering after typing fills only the fields not typed into', async () => {
    const openings = new OpeningReads<Fields>();
    const read = heldRead<Fields>();
    let shown: Fields = { nom: '', email: '', stat: '' };
    openings.begin(read.promise, (answer, touched) => (shown = fillUntouched(shown, answer, touched)));
    openings.touch('nom');
    shown = { ...shown, nom: 'VORA SARL' };
    read.answer(stored);
    const settled = await openings.settled();
    expect(shown).toEqual({ nom: 'VORA SARL', email: 'agence@vora.mg', stat: '123' });
    expect(settled.answer).toEqual(stored);
    expect([...settled.touched]).toEqual(['nom']);
  });

  it('a save pressed before the answer waits for it', async () => {
    const openings = new OpeningReads<Fields>();
    const read = heldRead<Fields>();
    openings.begin(read.promise);
    openings.touch('email');
    let saved: Fields | null = null;
    const save = openings.settled().then(({ answer, touched }) => (saved = fillUntouched({ nom: '', email: 'typed', stat: '' }, answer!, touched)));
    await Promise.resolve();
    expect(saved).toBeNull();
    read.answer(stored);
    await save;
    expect(saved).toEqual({ nom: 'RAKOTO', email: 'typed', stat: '123' });
  });

  it.each([
    ['closed', (openings: OpeningReads<Fields>) => openings.end()],
    ['opened again', (openings: OpeningReads<Fields>) => openings.begin()],
  ])('an answer that arrives once the dialog was %s is dropped', async (_case, moveOn) => {
    const openings = new OpeningReads<Fields>();
    const read = heldRead<Fields>();
    const applied: Fields[] = [];
    openings.begin(read.promise, (answer) => applied.push(answer));
    const mark = openings.mark();
    moveOn(openings);
    read.answer(stored);
    expect((await openings.settled()).answer).toBeNull();
    expect(applied).toEqual([]);
    expect(openings.isCurrent(mark)).toBe(false);
  });

  it('a failed read fills nothing and lets a save go on', async () => {
    const openings = new OpeningReads<Fields>();
    const read = heldRead<Fields>();
    const applied: Fields[] = [];
    openings.begin(read.promise, (answer) => applied.push(answer));
    read.fail(new Error('base occupée'));
    expect((await openings.settled()).answer).toBeNull();
    expect(applied).toEqual([]);
  });

  it('typing counts only while the dialog is open, and each opening starts untouched', () => {
    const openings = new OpeningReads<Fields>();
    openings.touch('nom');
    openings.begin();
    expect([...openings.touched]).toEqual([]);
    openings.touch('stat');
    openings.begin();
    expect([...openings.touched]).toEqual([]);
  });
});
