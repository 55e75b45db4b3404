import { useCallback, useRef, useState } from 'preact/hooks';
import { requestJson } from '../../bridge/readJson';
import { todayDate } from '../../calc/dates';
import { showMessage } from '../messageCenter';
import type { CashDay, CashReport } from './cashReport';
import { loadJournal } from './loadJournal';
import { periodProblem, quickPeriod, type Period } from './periods';

interface Shown {
  report: CashReport | null;
  chartDays: CashDay[] | null;
  loading: boolean;
}

const NOTHING: Shown = { report: null, chartDays: null, loading: false };

/** The cash journal dialog's state: its period and what was read for it. */
export function useCashJournal() {
  const [open, setOpen] = useState(false);
  const [period, setPeriod] = useState<Period>(() => quickPeriod('today', todayDate()));
  const [shown, setShown] = useState<Shown>(NOTHING);
  // Only the answer to the latest period is shown; earlier ones arriving late are dropped.
  const latest = useRef(0);

  const choosePeriod = useCallback((next: Period) => {
    setPeriod(next);
    const ticket = ++latest.current;
    if (periodProblem(next)) {
      setShown(NOTHING);
      return;
    }
    setShown((current) => ({ ...current, loading: true }));
    void loadJournal(next, (path) => requestJson(path)).then((result) => {
      if (ticket !== latest.current) return;
      if (result.ok) {
        setShown({ report: result.report, chartDays: result.chartDays, loading: false });
      } else {
        setShown(NOTHING);
        void showMessage(result.message);
      }
    });
  }, []);

  const openJournal = useCallback(() => {
    setOpen(true);
    setShown(NOTHING);
    choosePeriod(quickPeriod('today', todayDate()));
  }, [choosePeriod]);

  const close = useCallback(() => {
    latest.current += 1;
    setOpen(false);
  }, []);

  return { open: openJournal, dialog: { open, period, ...shown, onPeriod: choosePeriod, onClose: close } };
}
