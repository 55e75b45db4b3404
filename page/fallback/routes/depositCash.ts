import { DEPOSIT_KINDS } from '../../calc/depositKinds';
import { numberOf, type StoredRecord } from '../recordValues';

/**
 * The deposits' money in the agency's cash, as the core counts it: a deposit
 * comes in on its deposit_date; what is given back and what is kept count on
 * its returned_date.
 */
export interface DepositMoney {
  kept: number;
  received: number;
  returned: number;
}

export interface DepositLine extends DepositMoney {
  date: string;
  kind: string;
}

const noMoney = (): DepositMoney => ({ kept: 0, received: 0, returned: 0 });

const within = (date: unknown, first: string, last: string): date is string =>
  typeof date === 'string' && date >= first && date <= last;

/** One line per day and kind of [first, last] on which a deposit came in or was given back, by date then kind. */
export function depositLines(deposits: readonly StoredRecord[], first: string, last: string, kind?: string): DepositLine[] {
  const lines = new Map<string, DepositLine>();
  const lineOf = (date: string, lineKind: string): DepositLine => {
    const key = `${date}\u0000${lineKind}`;
    let line = lines.get(key);
    if (!line) lines.set(key, (line = { date, kind: lineKind, ...noMoney() }));
    return line;
  };
  for (const deposit of deposits) {
    const depositKind = typeof deposit.kind === 'string' ? deposit.kind : '';
    if (kind !== undefined && depositKind !== kind) continue;
    if (within(deposit.deposit_date, first, last)) lineOf(deposit.deposit_date, depositKind).received += numberOf(deposit.amount);
    if (within(deposit.returned_date, first, last)) {
      const line = lineOf(deposit.returned_date, depositKind);
      line.returned += numberOf(deposit.returned_amount);
      line.kept += numberOf(deposit.kept_amount);
    }
  }
  return [...lines.values()].sort((a, b) => (a.date < b.date ? -1 : a.date > b.date ? 1 : a.kind < b.kind ? -1 : a.kind > b.kind ? 1 : 0));
}

/** The day's money of the deposits of one kind. */
export function dayDeposits(deposits: readonly StoredRecord[], day: string, kind: string): DepositMoney {
  const money = noMoney();
  for (const line of depositLines(deposits, day, day, kind)) {
    money.kept += line.kept;
    money.received += line.received;
    money.returned += line.returned;
  }
  return money;
}

/** The report's deposit_totals: every kind, with its money over the lines. */
export function depositTotals(lines: readonly DepositLine[]): Record<string, DepositMoney> {
  const totals: Record<string, DepositMoney> = {};
  for (const kind of [...DEPOSIT_KINDS].sort()) totals[kind] = noMoney();
  for (const line of lines) {
    if (!Object.hasOwn(totals, line.kind)) continue;
    totals[line.kind].kept += line.kept;
    totals[line.kind].received += line.received;
    totals[line.kind].returned += line.returned;
  }
  return totals;
}
