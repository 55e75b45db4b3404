import { formatAmount } from '../../calc/format';
import type { TableTotals } from '../tableFigures';
import { columnsBeforeRate, type Column, type ColumnKey } from './columns';

export interface TotalsCaption {
  heading: string;
  trancheCount: number;
  modeCount: number;
}

function totalsCell(key: ColumnKey, totals: TableTotals) {
  switch (key) {
    case 'dueDays':
      return `${totals.retardDays} j`;
    case 'dueAmount':
      return formatAmount(totals.unpaidAmount);
    case 'paidToday':
      return formatAmount(totals.paidToday);
    case 'remaining':
      return (
        <>
          <div>{totals.remainingDays} j</div>
          <div>{formatAmount(totals.remainingAmount)}</div>
        </>
      );
    default:
      return null;
  }
}

export function TotalsRow({ columns, totals, caption }: { columns: Column[]; totals: TableTotals; caption: TotalsCaption }) {
  const spanned = columnsBeforeRate(columns);
  return (
    <tr class="totals-row" data-testid="totals-row">
      <td colSpan={spanned} class="text-[10px] leading-snug" data-column="caption">
        <div>{caption.heading}</div>
        <div>Contrats dans cette tranche : {caption.trancheCount}</div>
        <div>Contrats tous les versements : {caption.modeCount}</div>
      </td>
      {columns.slice(spanned).map((column) => (
        <td key={column.key} class="font-mono text-[11px] whitespace-nowrap" data-column={column.key}>
          {totalsCell(column.key, totals)}
        </td>
      ))}
    </tr>
  );
}
