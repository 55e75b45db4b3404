import { Printer } from 'lucide-preact';
import { useEffect, useState } from 'preact/hooks';
import { requestJson } from '../../bridge/readJson';
import { formatAmount } from '../../calc/format';
import { printCashClose } from '../../receipt/printCashClose';
import { LabelledInput } from '../blocks';
import { showMessage } from '../messageCenter';
import {
  CLOSE_READ_FAILED,
  CLOSE_SAVE_FAILED,
  CLOSE_TITLE,
  closeTime,
  dayClosesPath,
  differenceText,
  readDayCloses,
  typedCount,
  type CashClose,
  type DayCloses,
} from './cashClose';
import type { CashReport } from './cashReport';

async function readDay(date: string): Promise<DayCloses | null> {
  try {
    const answer = await requestJson(dayClosesPath(date));
    return answer.ok ? readDayCloses(answer.data) : null;
  } catch {
    return null;
  }
}

function Difference({ difference, testId }: { difference: number; testId: string }) {
  const { text, balanced } = differenceText(difference);
  return (
    <strong class={`font-mono font-black ${balanced ? 'text-green-700' : 'text-red-700'}`} data-testid={testId} data-balanced={balanced ? 'true' : 'false'}>
      {text}
    </strong>
  );
}

function CloseLine({ close, newest }: { close: CashClose; newest: boolean }) {
  return (
    <li class={`flex flex-wrap items-baseline gap-x-3 gap-y-1 text-xs ${newest ? 'font-bold' : 'text-slate-500'}`} data-testid="cash-close">
      <span>{closeTime(close.created_at)}</span>
      <span>Comptées {formatAmount(close.counted)}</span>
      <span>Attendues {formatAmount(close.expected)}</span>
      <Difference difference={close.difference} testId="cash-close-difference" />
      {close.note !== '' && <span class="italic">{close.note}</span>}
    </li>
  );
}

/**
 * The day's cash close: the cash expected, the count typed and what is off,
 * the closes already recorded. Read again with every reading of the journal,
 * which is when a payment recorded since can show.
 */
export function CashCloseBox({ date, report }: { date: string; report: CashReport }) {
  const [day, setDay] = useState<DayCloses | null>(null);
  const [counted, setCounted] = useState('');
  const [note, setNote] = useState('');
  const [saving, setSaving] = useState(false);

  useEffect(() => {
    let current = true;
    setDay(null);
    setCounted('');
    setNote('');
    void readDay(date).then((read) => {
      if (!current) return;
      if (read) setDay(read);
      else void showMessage(CLOSE_READ_FAILED);
    });
    return () => {
      current = false;
    };
  }, [date, report]);

  const count = typedCount(counted);
  const save = async (event: Event) => {
    event.preventDefault();
    if (count === null || saving) return;
    setSaving(true);
    try {
      const answer = await requestJson('/native/cash-closes', 'POST', { date, counted: count, note });
      const saved = answer.ok ? readDayCloses(answer.data) : null;
      if (!saved) {
        void showMessage(CLOSE_SAVE_FAILED);
        return;
      }
      setDay(saved);
      setCounted('');
      setNote('');
    } catch {
      void showMessage(CLOSE_SAVE_FAILED);
    } finally {
      setSaving(false);
    }
  };

  const newest = day?.closes[0] ?? null;
  return (
    <section class="flex flex-col gap-3 rounded-2xl border border-slate-900/10 bg-slate-50 p-4" data-testid="cash-close-box" aria-busy={day ? undefined : 'true'}>
      <h3 class="text-sm font-black tracking-wider uppercase">{CLOSE_TITLE}</h3>
      {day && (
        <>
          <dl class="grid grid-cols-[auto_auto] justify-start gap-x-4 text-xs font-semibold" data-testid="cash-close-parts">
            <dt>Versements en espèces</dt>
            <dd class="font-mono" data-testid="cash-close-payments">{formatAmount(day.cashPayments)}</dd>
            <dt>+ Cautions reçues en espèces</dt>
            <dd class="font-mono" data-testid="cash-close-deposits-received">{formatAmount(day.depositsReceived)}</dd>
            <dt>− Cautions rendues en espèces</dt>
            <dd class="font-mono" data-testid="cash-close-deposits-returned">{formatAmount(day.depositsReturned)}</dd>
          </dl>
          <p class="text-sm font-semibold">
            Espèces attendues : <strong class="font-mono" data-testid="cash-close-expected">{formatAmount(day.expected)}</strong>
          </p>
          {newest && (
            <div class="flex flex-col gap-2 rounded-xl border border-slate-900/10 bg-white p-3" data-testid="cash-close-latest">
              <div class="flex items-center justify-between gap-2">
                <span class="text-xs font-black uppercase">Journée clôturée</span>
                {day.review && (
                  <span class="rounded-full bg-red-100 px-2 py-0.5 text-[10px] font-black text-red-700 uppercase" data-testid="cash-close-review">
                    à revoir · attendues maintenant {formatAmount(day.expected)}
                  </span>
                )}
                <button
                  type="button"
                  class="rounded-full p-1.5 text-slate-600 hover:bg-slate-100"
                  aria-label="Imprimer la clôture"
                  title="Imprimer la clôture"
                  onClick={() => printCashClose(newest, day.review ? { expectedNow: day.expected } : null)}
                >
                  <Printer size={16} />
                </button>
              </div>
              <ul class="flex flex-col gap-1">
                {day.closes.map((close, index) => (
                  <CloseLine key={close.id} close={close} newest={index === 0} />
                ))}
              </ul>
            </div>
          )}
          <form class="grid grid-cols-1 gap-3 md:grid-cols-3" onSubmit={save}>
            <LabelledInput caption="Espèces comptées" type="number" value={counted} onChange={setCounted} />
            <LabelledInput caption="Note" value={note} onChange={setNote} />
            <div class="flex flex-col justify-end gap-2">
              {count !== null && <Difference difference={count - day.expected} testId="cash-close-live-difference" />}
              <button type="submit" class="btn-light" disabled={count === null || saving}>
                Enregistrer la clôture
              </button>
            </div>
          </form>
        </>
      )}
    </section>
  );
}
