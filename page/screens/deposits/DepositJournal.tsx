import { depositKindLabel, DOCUMENT_KIND } from '../../calc/depositKinds';
import { formatAmount, formatDate } from '../../calc/format';
import type { DepositDay } from '../../dialogs/cashJournal/cashReport';

/**
 * The deposits of the journal's period, apart from the rental receipts: per
 * day and kind what came in, what went back and what the agency kept (its own
 * receipt on the day it is kept).
 */
export function DepositJournal({ lines }: { lines: readonly DepositDay[] }) {
  const money = lines.filter((line) => line.kind !== DOCUMENT_KIND);
  if (money.length === 0) return null;
  return (
    <section class="flex flex-col gap-2" data-testid="deposit-journal">
      <h3 class="text-sm font-black tracking-wider uppercase">Cautions</h3>
      <table class="w-full text-xs">
        <thead>
          <tr class="text-left uppercase">
            <th>Date</th>
            <th>Type</th>
            <th>Reçues</th>
            <th>Rendues</th>
            <th>Retenues</th>
          </tr>
        </thead>
        <tbody>
          {money.map((line) => (
            <tr key={`${line.date}-${line.kind}`} data-testid="deposit-journal-line">
              <td class="font-mono">{formatDate(line.date)}</td>
              <td>{depositKindLabel(line.kind)}</td>
              <td class="font-mono">{formatAmount(line.received)}</td>
              <td class="font-mono">{formatAmount(line.returned)}</td>
              <td class="font-mono">{formatAmount(line.kept)}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </section>
  );
}
