/** Ticked history rows: a set of movement ids that outlives the filters, which may hide some of them. */
export type TickedIds = ReadonlySet<number>;

export const NO_TICKS: TickedIds = new Set();

export function withTickToggled(ticked: TickedIds, id: number): TickedIds {
  const next = new Set(ticked);
  if (next.has(id)) next.delete(id);
  else next.add(id);
  return next;
}

/** Ticked when at least one row is visible and every visible row is ticked. */
export function headerBoxTicked(visibleIds: readonly number[], ticked: TickedIds): boolean {
  return visibleIds.length > 0 && visibleIds.every((id) => ticked.has(id));
}

/** Ticking selects exactly the visible rows; unticking clears every tick, hidden ones included. */
export function ticksAfterHeaderBox(checked: boolean, visibleIds: readonly number[]): TickedIds {
  return checked ? new Set(visibleIds) : NO_TICKS;
}
