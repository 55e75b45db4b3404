import { formatAmount } from '../../calc/format';
import type { CashReport } from './cashReport';
import { journalMethodTotals, journalTotals, paymentCountText } from './journalLines';

/** The receipts of each mode, then of all with the number of payments; the amounts line up at the foot of their tiles. */
export function JournalTotals({ report }: { report: CashReport }) {
  return (
    <div class="flex flex-col gap-3">
      <ModeTotals report={report} />
      <MethodTotals report={report} />
    </div>
  );
}

/** What each mode of payment brought: cash, mobile money, transfers, cheques, and what was recorded without mode. */
function MethodTotals({ report }: { report: CashReport }) {
  return (
    <div class="grid grid-cols-2 gap-3 md:grid-cols-4" aria-label="Totaux par mode de paiement">
      {journalMethodTotals(report).map(({ key, title, amount }) => (
        <div key={key} class="flex flex-col justify-between gap-1 rounded-2xl border border-slate-900/10 bg-white p-3" data-testid="journal-method-total" data-method={key}>
          <span class="text-[10px] leading-tight font-black tracking-wider text-slate-600 uppercase">{title}</span>
          <span class="font-mono text-base font-black whitespace-nowrap" data-testid="journal-method-amount">
            {formatAmount(amount)}
          </span>
        </div>
      ))}
    </div>
  );
}

function ModeTotals({ report }: { report: CashReport }) {
  return (
    <div class="grid grid-cols-2 gap-3 md:grid-cols-4">
      {journalTotals(report).map(({ key, title, amount }) => {
        const all = key === 'all';
        return (
          <div
            key={key}
            class={`flex flex-col justify-between gap-2 rounded-2xl border p-3 ${all ? 'border-transparent bg-(--theme-primary) text-white' : 'border-slate-900/10 bg-slate-50'}`}
            data-testid="journal-total"
            data-mode={key}
          >
            <span class={`text-[10px] leading-tight font-black tracking-wider uppercase ${all ? 'text-white/80' : 'text-slate-600'}`}>{title}</span>
            {all && (
              <span class="text-xs font-bold" data-testid="journal-count">
                {paymentCountText(report.count)}
              </span>
            )}
            <span class="font-mono text-lg font-black whitespace-nowrap" data-testid="journal-amount">
              {formatAmount(amount)}
            </span>
          </div>
        );
      })}
    </div>
  );
}
