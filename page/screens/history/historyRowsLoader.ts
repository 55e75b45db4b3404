import type { Movement } from '../../calc/records';
import type { FirstIds } from './movementReads';
import type { HistoryFilter } from './visibleMovements';

/**
 * What the table draws: the visible ids in their order (the first ones only, while the
 * list of them all is on its way), how many rows there are in all, and the records read
 * so far for them.
 */
export interface ShownRows {
  ids: readonly number[];
  records: ReadonlyMap<number, Movement>;
  total: number;
  /** Every visible id is known: what acts on them all (ticking every row) may. */
  complete: boolean;
}

/** The rows the table draws (overscan included), as positions in the visible ids, both ends included. */
export interface RowWindow {
  first: number;
  last: number;
}

/** The reads of the history. */
export interface RowReads {
  readIds(filter: HistoryFilter): Promise<number[]>;
  /** The first ids and the count of all, so that the first rows are drawn before a long list of ids has come. */
  readFirstIds?(filter: HistoryFilter, first: number): Promise<FirstIds>;
  /**
   * Settles once what was just shown has been painted: the whole list of ids is asked only then,
   * so that taking in a list of hundreds of thousands of ids does not hold the first rows back.
   */
  painted?(): Promise<void>;
  readRecords(ids: readonly number[]): Promise<Movement[]>;
}

/** Drawn before the table has told which rows it shows. */
const FIRST_WINDOW: RowWindow = { first: 0, last: 39 };
/** Beyond this many rows from the top, the first ids would not be those in view: only the whole list is read. */
const FIRST_IDS_MOST = 200;

/** The positions a window covers in a list of that length, moved back when the list is shorter. */
export function windowIds(ids: readonly number[], window: RowWindow): readonly number[] {
  const span = Math.max(1, window.last - window.first + 1);
  const first = Math.max(0, Math.min(window.first, ids.length - span));
  return ids.slice(first, first + span);
}

/**
 * The records read since one data reload, by id. Each id is asked once: an id that the
 * core no longer knows stays without record until the next reload; a failed read is
 * forgotten so that the next look at those rows asks again.
 */
class RecordCache {
  readonly records = new Map<number, Movement>();
  private readonly reads = new Map<number, Promise<boolean>>();

  constructor(
    readonly readCount: number,
    private readonly readRecords: RowReads['readRecords'],
  ) {}

  lacks(ids: readonly number[]): boolean {
    return ids.some((id) => !this.reads.has(id));
  }

  /** Resolves once every one of these ids has been read: true, or false when a read failed. */
  fill(ids: readonly number[]): Promise<boolean> {
    const waits = new Set(ids.map((id) => this.reads.get(id)).filter((wait) => wait !== undefined));
    const unread = [...new Set(ids.filter((id) => !this.reads.has(id)))];
    if (unread.length > 0) {
      const read = this.readRecords(unread).then(
        (records) => {
          for (const record of records) this.records.set(record.id, record);
          return true;
        },
        () => {
          for (const id of unread) this.reads.delete(id);
          return false;
        },
      );
      for (const id of unread) this.reads.set(id, read);
      waits.add(read);
    }
    return Promise.all(waits).then((outcomes) => outcomes.every(Boolean));
  }
}

interface Wanted {
  filter: HistoryFilter;
  readCount: number;
}

/**
 * Keeps the history's rows in step with the core while only reading what is drawn.
 *
 * The shown rows change all at once, when the ids of the newest filter have come and
 * the records of the rows in view are there: until then the previous rows stay. When
 * the table shows its top rows, the first ids are read first, with the count of all,
 * and shown as soon as their records are there; the whole list follows. One ids read
 * is out at a time; filters changed meanwhile are not sent, only the newest once it
 * answers, and an answer for an older filter is thrown away. Records are kept by id
 * until the next data reload.
 */
export class HistoryRowsLoader {
  shown: ShownRows = { ids: [], records: new Map(), total: 0, complete: true };
  private cache: RecordCache;
  private wanted: Wanted | null = null;
  private idsOut = false;
  private window: RowWindow = FIRST_WINDOW;
  private stopped = false;

  constructor(
    private readonly reads: RowReads,
    private readonly changed: () => void,
  ) {
    this.cache = new RecordCache(-1, reads.readRecords);
  }

  /** Asks for the rows of this filter as of that data reload (`readCount` counts the reloads). */
  show(filter: HistoryFilter, readCount: number): void {
    this.wanted = { filter, readCount };
    if (!this.idsOut) void this.readNewestIds();
  }

  /** The table draws these rows: reads the records it still lacks. */
  inView(window: RowWindow): void {
    this.window = window;
    const ids = this.shown.ids.slice(window.first, window.last + 1);
    const cache = this.cache;
    if (!cache.lacks(ids)) return;
    // Nothing is redrawn after a failed read, so that a failing core is not asked again and again.
    void cache.fill(ids).then((read) => {
      if (read && cache === this.cache) this.publish(this.shown.ids, this.shown.total);
    });
  }

  /** No more redrawing: the table is gone. */
  stop(): void {
    this.stopped = true;
  }

  private async readNewestIds(): Promise<void> {
    const asked = this.wanted;
    if (asked === null) return;
    this.idsOut = true;
    const cache = asked.readCount === this.cache.readCount ? this.cache : new RecordCache(asked.readCount, this.reads.readRecords);
    const first = this.readsFirstIds() ? await this.readFirstIds(asked.filter) : null;
    if (first !== null) {
      const read = asked === this.wanted && (await cache.fill(first.ids));
      if (asked !== this.wanted) return this.readNewestAgain();
      if (read) {
        this.cache = cache;
        this.publish(first.ids, first.total);
      }
      if (first.ids.length === first.total) {
        this.idsOut = false;
        return;
      }
      if (read && this.reads.painted) await this.reads.painted();
      if (asked !== this.wanted) return this.readNewestAgain();
    }
    const ids = await this.reads.readIds(asked.filter).catch(() => []);
    if (asked !== this.wanted) return this.readNewestAgain();
    this.idsOut = false;
    await cache.fill(windowIds(ids, this.window));
    if (asked !== this.wanted) return;
    this.cache = cache;
    this.publish(ids, ids.length);
  }

  /** Whether the first ids are read before the whole list: the core tells them and the table shows its top rows. */
  private readsFirstIds(): boolean {
    return this.reads.readFirstIds !== undefined && this.window.last < FIRST_IDS_MOST;
  }

  /** The ids of the rows in view from the top, with the count of all; null when that read fails. */
  private async readFirstIds(filter: HistoryFilter): Promise<FirstIds | null> {
    return this.reads.readFirstIds!(filter, this.window.last + 1).catch(() => null);
  }

  private readNewestAgain(): void {
    this.idsOut = false;
    void this.readNewestIds();
  }

  private publish(ids: readonly number[], total: number): void {
    this.shown = { ids, records: this.cache.records, total, complete: ids.length === total };
    if (!this.stopped) this.changed();
  }
}
