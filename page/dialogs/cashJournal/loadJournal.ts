import { errorText, type JsonAnswer } from '../../bridge/readJson';
import { cashReportPath, readCashReport, type CashDay, type CashReport } from './cashReport';
import { chartPeriod, periodDays, type Period } from './periods';

export const JOURNAL_READ_FAILED = 'Erreur lors de la lecture du journal de caisse.';
export const JOURNAL_UNUSABLE = 'Réponse inattendue : le journal de caisse ne peut pas être affiché.';

export type JournalRead = (path: string) => Promise<JsonAnswer>;

/** The journal of a period and the days its chart shows, or the message that tells why there is none. */
export type JournalLoad = { ok: true; report: CashReport; chartDays: CashDay[] } | { ok: false; message: string };

/** A report that answers another period, or misses days of it, cannot be shown as that period's. */
function answersPeriod(report: CashReport, period: Period): boolean {
  return report.from === period.from && report.to === period.to && report.days.length === periodDays(period);
}

/** The period's report, or the text of what went wrong. */
async function readReport(period: Period, read: JournalRead): Promise<CashReport | string> {
  let answer: JsonAnswer;
  try {
    answer = await read(cashReportPath(period.from, period.to));
  } catch (failure) {
    console.error('VORA : lecture du journal de caisse impossible.', failure);
    return JOURNAL_READ_FAILED;
  }
  if (!answer.ok) return errorText(answer.data) || JOURNAL_READ_FAILED;
  const report = readCashReport(answer.data);
  return report && answersPeriod(report, period) ? report : JOURNAL_UNUSABLE;
}

/**
 * Reads the journal of the period. The chart shows at least the 30 days that
 * end with the period, so a shorter period is read a second time over those.
 */
export async function loadJournal(period: Period, read: JournalRead): Promise<JournalLoad> {
  const chart = chartPeriod(period);
  const ownDays = chart.from === period.from && chart.to === period.to;
  const [report, chartReport] = await Promise.all([readReport(period, read), ownDays ? null : readReport(chart, read)]);
  if (typeof report === 'string') return { ok: false, message: report };
  if (typeof chartReport === 'string') return { ok: false, message: chartReport };
  return { ok: true, report, chartDays: (chartReport ?? report).days };
}
