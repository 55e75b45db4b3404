import { AlarmClock, Printer } from 'lucide-preact';
import { useEffect, useMemo, useState } from 'preact/hooks';
import { formatAmount, formatDate } from '../../calc/format';
import type { Dossier } from '../../calc/records';
import { ExportCsvButton } from '../../csv/ExportCsvButton';
import { exportArrearsCsv } from '../../csv/exportCsv';
import type { AgencyIdentity } from '../../modes/agencyIdentity';
import type { ModeKey } from '../../modes/modeTable';
import { browserOpener } from '../../print/printDossierSummary';
import { openSummaryWindow } from '../../print/summaryWindow';
import { showMessage } from '../../dialogs/messageCenter';
import { BUCKET_NAMES, readArrears, type Arrears, type ArrearsRow, type BucketName } from './arrearsData';
import { ARREARS_TITLE, bucketLabel, CUT_OFF_LINE, lastPaymentText, NO_LATE_DOSSIER, parText, promiseText, SHEET_BUTTON, shownRows } from './arrearsLabels';
import { buildArrearsSheet } from './arrearsSheet';
import { FollowUpDialog } from './FollowUpDialog';

interface ArrearsPanelProps {
  mode: ModeKey;
  modeTitle: string;
  agency: AgencyIdentity;
  /** The loaded dossiers: a new list means something changed, and the arrears are read again. */
  dossiers: readonly Dossier[];
  searchText: string;
  onPayment: (dossier: Dossier) => void;
}

function BucketCard({ bucket, arrears, chosen, onChoose }: { bucket: BucketName; arrears: Arrears; chosen: boolean; onChoose: () => void }) {
  const { count, amount_late } = arrears.summary.buckets[bucket];
  return (
    <button
      type="button"
      aria-pressed={chosen}
      class={`flex flex-col items-start rounded-xl border px-4 py-3 text-left ${chosen ? 'border-amber-500 bg-amber-50' : 'border-slate-200 bg-white'}`}
      onClick={onChoose}
      data-testid={`arrears-bucket-${bucket}`}
    >
      <span class="text-xs font-black tracking-wider text-slate-500">{bucketLabel(bucket)}</span>
      <span class="text-lg font-black text-slate-900">{count} dossier(s)</span>
      <span class="text-sm font-bold text-red-700">{formatAmount(amount_late)}</span>
    </button>
  );
}

function ArrearsLine({ row, onPay, onFollowUp }: { row: ArrearsRow; onPay: () => void; onFollowUp: () => void }) {
  return (
    <tr class="border-t border-slate-200" data-testid="arrears-row" data-rental-id={row.rental_id}>
      <td class="px-3 py-2">
        <div class="font-bold">{row.name}</div>
        <div class="text-xs text-slate-500">{row.phone || '—'}</div>
      </td>
      <td class="px-3 py-2 text-right font-black">{row.days_late}</td>
      <td class="px-3 py-2 text-right font-bold text-red-700">{formatAmount(row.amount_late)}</td>
      <td class="px-3 py-2">{formatDate(row.paid_until)}</td>
      <td class="px-3 py-2">{lastPaymentText(row)}</td>
      <td class="px-3 py-2" data-testid="arrears-promise">{promiseText(row.promise)}</td>
      <td class="px-3 py-2">
        <div class="flex gap-2">
          <button type="button" class="primary-action rounded-lg px-3 py-1 text-xs font-black" onClick={onPay}>
            Versement
          </button>
          <button type="button" class="secondary-action rounded-lg px-3 py-1 text-xs font-bold" onClick={onFollowUp}>
            Relance
          </button>
        </div>
      </td>
    </tr>
  );
}

/** The late dossiers of the mode as of a day, from the core: ageing cards, the list, the follow-ups and the collection sheet. */
export function ArrearsPanel({ mode, modeTitle, agency, dossiers, searchText, onPayment }: ArrearsPanelProps) {
  const [day, setDay] = useState('');
  const [arrears, setArrears] = useState<Arrears | null>(null);
  const [bucket, setBucket] = useState<BucketName | null>(null);
  const [followed, setFollowed] = useState<ArrearsRow | null>(null);
  const [reads, setReads] = useState(0);

  useEffect(() => {
    let current = true;
    readArrears(mode, day)
      .then((answer) => current && setArrears(answer))
      .catch((failure) => current && void showMessage(failure instanceof Error ? failure.message : String(failure)));
    return () => {
      current = false;
    };
  }, [mode, day, dossiers, reads]);

  const rows = useMemo(() => (arrears ? shownRows(arrears.rows, searchText, bucket) : []), [arrears, searchText, bucket]);
  const pay = (row: ArrearsRow) => {
    const dossier = dossiers.find((candidate) => Number(candidate.id) === row.rental_id);
    if (dossier) onPayment(dossier);
  };
  const printSheet = () => arrears && openSummaryWindow(buildArrearsSheet({ agency, modeTitle, day: arrears.date, rows }), browserOpener);
  const exportCsv = () => arrears && exportArrearsCsv(mode, arrears.date, rows);

  return (
    <section class="flex flex-col gap-3 rounded-2xl border border-amber-200 bg-amber-50/40 p-4" data-testid="arrears-panel" data-day={arrears?.date}>
      <header class="flex flex-wrap items-center justify-between gap-3">
        <h2 class="flex items-center gap-2 text-lg font-black">
          <AlarmClock size={20} />
          {ARREARS_TITLE}
        </h2>
        <div class="flex flex-wrap items-center gap-2">
          <label class="flex items-center gap-2 text-sm font-bold">
            Au
            <input type="date" class="input-dark rounded-lg px-2 py-1" value={day || arrears?.date || ''} onChange={(event) => setDay(event.currentTarget.value)} data-testid="arrears-day" />
          </label>
          <button type="button" class="secondary-action flex items-center gap-2 rounded-xl px-4 py-2 text-sm font-bold" onClick={printSheet} disabled={!arrears}>
            <Printer size={16} />
            {SHEET_BUTTON}
          </button>
          <ExportCsvButton testId="arrears-csv" disabled={!arrears} onExport={exportCsv} />
        </div>
      </header>
      <p class="text-xs font-bold text-slate-600">{CUT_OFF_LINE}</p>
      {arrears && (
        <>
          <div class="grid gap-2 md:grid-cols-5">
            {BUCKET_NAMES.map((name) => (
              <BucketCard key={name} bucket={name} arrears={arrears} chosen={bucket === name} onChoose={() => setBucket((current) => (current === name ? null : name))} />
            ))}
            <div class="flex flex-col justify-center rounded-xl border border-slate-200 bg-white px-4 py-3 text-sm font-black" data-testid="arrears-par">
              <span>{parText(30, arrears.summary.par_30)}</span>
              <span class="text-xs text-slate-500">{parText(7, arrears.summary.par_7)}</span>
            </div>
          </div>
          {rows.length === 0 ? (
            <p class="text-sm text-slate-600">{NO_LATE_DOSSIER}</p>
          ) : (
            <div class="overflow-x-auto">
              <table class="w-full text-sm">
                <thead>
                  <tr class="text-left text-xs font-black tracking-wider text-slate-500">
                    <th class="px-3 py-2">Client</th>
                    <th class="px-3 py-2 text-right">Jours de retard</th>
                    <th class="px-3 py-2 text-right">Montant en retard</th>
                    <th class="px-3 py-2">Payé jusqu’au</th>
                    <th class="px-3 py-2">Dernier versement</th>
                    <th class="px-3 py-2">Promesse</th>
                    <th class="px-3 py-2">Actions</th>
                  </tr>
                </thead>
                <tbody>
                  {rows.map((row) => (
                    <ArrearsLine key={row.rental_id} row={row} onPay={() => pay(row)} onFollowUp={() => setFollowed(row)} />
                  ))}
                </tbody>
              </table>
            </div>
          )}
        </>
      )}
      <FollowUpDialog row={followed} onClose={() => setFollowed(null)} onSaved={() => setReads((count) => count + 1)} />
    </section>
  );
}
