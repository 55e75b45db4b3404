import { useRef } from 'preact/hooks';

/**
 * The page's one rule for a dialog whose fields are filled by a read that may
 * answer after the person has begun typing (a slow disk, a busy machine):
 *
 * - the read fills only the fields the person has not touched since the
 *   dialog opened; what was typed is never replaced;
 * - an answer that belongs to an opening that has ended (the dialog closed,
 *   saved or opened again) is dropped;
 * - a save pressed before the read has answered waits for it, so that it
 *   stores what was typed plus what the read brings for the other fields,
 *   never the empty value that the read would have replaced.
 *
 * Fields are named by text keys; a dialog touches them as the person types.
 */

/** The members of `read` whose keys the person has not touched, laid over `shown`. */
export function fillUntouched<T extends object>(shown: T, read: Partial<T>, touched: ReadonlySet<string>): T {
  const filled = { ...shown };
  for (const key of Object.keys(read) as (keyof T & string)[]) {
    if (!touched.has(key)) filled[key] = read[key] as T[keyof T & string];
  }
  return filled;
}

/** What a save learns once the opening's read has answered. */
export interface SettledOpening<A> {
  /** The read's answer; null when there was none, it failed, or the opening has ended. */
  answer: A | null;
  touched: ReadonlySet<string>;
}

interface OpeningState<A> {
  serial: number;
  open: boolean;
  touched: Set<string>;
  answer: Promise<A | null>;
}

/** One dialog's openings: the fields touched in the current one and the read it asked for. */
export class OpeningReads<A> {
  private state: OpeningState<A> = { serial: 0, open: false, touched: new Set(), answer: Promise.resolve(null) };

  /**
   * Starts a new opening (ending the previous one). When `read` answers while
   * this opening is still current, `apply` gets the answer and the keys touched
   * by then. A failed read fills nothing.
   */
  begin(read: Promise<A> | null = null, apply?: (answer: A, touched: ReadonlySet<string>) => void): void {
    const state: OpeningState<A> = { serial: this.state.serial + 1, open: true, touched: new Set(), answer: Promise.resolve(null) };
    this.state = state;
    if (!read) return;
    state.answer = read.then(
      (answer) => (this.state === state ? answer : null),
      () => null,
    );
    if (apply) {
      void state.answer.then((answer) => {
        if (answer !== null && this.state === state) apply(answer, state.touched);
      });
    }
  }

  /** The person typed into these fields: no read of this opening fills them any more. */
  touch(...keys: string[]): void {
    if (!this.state.open) return;
    for (const key of keys) this.state.touched.add(key);
  }

  /** The dialog closed or saved: answers still on their way are dropped. */
  end(): void {
    this.state = { ...this.state, serial: this.state.serial + 1, open: false, touched: new Set(), answer: Promise.resolve(null) };
  }

  get isOpen(): boolean {
    return this.state.open;
  }

  get touched(): ReadonlySet<string> {
    return this.state.touched;
  }

  /** A mark of the current opening, to check later that an answer still belongs to it. */
  mark(): number {
    return this.state.serial;
  }

  isCurrent(mark: number): boolean {
    return this.state.open && this.state.serial === mark;
  }

  /** Waits for the current opening's read (a save pressed before it answered). */
  async settled(): Promise<SettledOpening<A>> {
    const state = this.state;
    const answer = await state.answer;
    return { answer: this.state === state ? answer : null, touched: state.touched };
  }
}

/** A dialog's openings, kept from one render to the next. */
export function useOpeningReads<A>(): OpeningReads<A> {
  const openings = useRef<OpeningReads<A> | null>(null);
  if (!openings.current) openings.current = new OpeningReads<A>();
  return openings.current;
}
