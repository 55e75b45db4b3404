import { Wallet, X } from 'lucide-preact';
import { todayDate } from '../../calc/dates';
import { exportJournalCsv } from '../../csv/exportCsv';
import { ExportCsvButton } from '../../csv/ExportCsvButton';
import { DepositJournal } from '../../screens/deposits/DepositJournal';
import { DialogFrame } from '../DialogFrame';
import { CashCloseBox } from './CashCloseBox';
import type { CashDay, CashReport } from './cashReport';
import { JournalTable } from './JournalTable';
import { JournalTotals } from './JournalTotals';
import { PeriodPicker } from './PeriodPicker';
import { periodProblem, type Period } from './periods';
import { ReceiptsChart } from './ReceiptsChart';

export const JOURNAL_TITLE = 'Journal de caisse';

interface CashJournalDialogProps {
  open: boolean;
  period: Period;
  report: CashReport | null;
  chartDays: CashDay[] | null;
  loading: boolean;
  onPeriod: (period: Period) => void;
  onClose: () => void;
  /** Opens the list of the deposits the agency holds. */
  onHeldDeposits?: () => void;
}

/** The payments of a period across the three modes, their totals and the receipts of each day. */
export function CashJournalDialog({ open, period, report, chartDays, loading, onPeriod, onClose, onHeldDeposits }: CashJournalDialogProps) {
  const problem = periodProblem(period);
  return (
    <DialogFrame open={open} onClose={onClose} width="56rem" label={JOURNAL_TITLE} testId="cash-journal">
      <div class="flex flex-col gap-5">
        <header class="flex items-center justify-between gap-3">
          <h2 class="flex items-center gap-2 text-xl font-black tracking-tight">
            <Wallet size={22} />
            {JOURNAL_TITLE}
          </h2>
          <div class="flex items-center gap-2">
            {onHeldDeposits && (
              <button type="button" class="btn-light" onClick={onHeldDeposits}>
                Cautions détenues
              </button>
            )}
            <ExportCsvButton testId="journal-csv" disabled={!report || loading} onExport={() => report && exportJournalCsv(report)} />
            <button type="button" class="rounded-full p-2 text-slate-500 hover:bg-slate-100" aria-label="Fermer" title="Fermer" onClick={onClose}>
              <X size={20} />
            </button>
          </div>
        </header>
        <PeriodPicker period={period} today={todayDate()} onPeriod={onPeriod} />
        {problem && (
          <p class="text-sm font-bold text-red-700" role="alert">
            {problem}
          </p>
        )}
        {report && (
          <section
            class="flex flex-col gap-5"
            aria-busy={loading ? 'true' : undefined}
            data-testid="journal-content"
            data-from={report.from}
            data-to={report.to}
          >
            <JournalTotals report={report} />
            {report.from === report.to && <CashCloseBox date={report.from} report={report} />}
            {chartDays && <ReceiptsChart days={chartDays} />}
            <JournalTable report={report} />
            <DepositJournal lines={report.deposits} />
          </section>
        )}
      </div>
    </DialogFrame>
  );
}
