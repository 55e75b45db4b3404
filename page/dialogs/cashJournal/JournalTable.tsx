import { formatAmount } from '../../calc/format';
import type { CashReport } from './cashReport';
import { dayHeading } from './dayNames';
import { journalLines, linesByDay, paymentCountText, type JournalLine } from './journalLines';

const HEADERS = ['Heure', 'Client', 'Matériel', 'Mode', 'Type', 'Montant', 'Mode de paiement', 'Note'];
/** Beyond this many payments the table stops; the CSV export holds them all. */
export const SHOWN_LINES = 1000;

function orDash(text: string): string {
  return text === '' ? '—' : text;
}

function PaymentRow({ line }: { line: JournalLine }) {
  return (
    <tr class="status-default" data-payment-id={line.id}>
      <td class="font-mono text-[11px] whitespace-nowrap">{orDash(line.hour)}</td>
      <td class="text-[11px] font-black uppercase">{line.client}</td>
      <td class="text-[11px]">{orDash(line.vehicle)}</td>
      <td class="text-[9px] font-semibold">{line.modeTitle}</td>
      <td class="text-[11px] font-semibold">{line.typeLabel}</td>
      <td class="font-mono text-[11px] font-bold whitespace-nowrap">{formatAmount(line.amount)}</td>
      <td class="text-[10px] font-semibold" data-testid="journal-method">{line.methodText}</td>
      <td class="text-[10px] break-words">{orDash(line.note)}</td>
    </tr>
  );
}

/** The payments of the period, day by day, each day headed by its count and total. */
export function JournalTable({ report }: { report: CashReport }) {
  const lines = journalLines(report);
  const shown = lines.slice(0, SHOWN_LINES);
  const dayFigures = new Map(report.days.map((day) => [day.date, day]));
  return (
    <div class="flex flex-col gap-2">
      <div class="custom-scrollbar overflow-x-auto rounded-lg">
        <table class="rental-excel-table w-full" data-testid="journal-table">
          <thead>
            <tr>
              {HEADERS.map((header) => (
                <th key={header} scope="col" class="py-2 text-left font-black">
                  {header}
                </th>
              ))}
            </tr>
          </thead>
          {shown.length === 0 ? (
            <tbody>
              <tr class="status-default">
                <td colSpan={HEADERS.length} class="py-6 text-center text-sm font-semibold">
                  Aucun versement sur cette période.
                </td>
              </tr>
            </tbody>
          ) : (
            linesByDay(shown).map(({ date, lines: dayLines }) => {
              const figures = dayFigures.get(date);
              return (
                <tbody key={date} data-day={date}>
                  <tr class="totals-row">
                    <td colSpan={HEADERS.length} class="py-1 text-left text-[11px]" data-testid="journal-day">
                      {dayHeading(date)} · {paymentCountText(figures?.count ?? dayLines.length)} · {formatAmount(figures?.total ?? 0)}
                    </td>
                  </tr>
                  {dayLines.map((line) => (
                    <PaymentRow key={line.id} line={line} />
                  ))}
                </tbody>
              );
            })
          )}
        </table>
      </div>
      {lines.length > shown.length && (
        <p class="text-xs font-semibold text-slate-600">
          Seuls les {SHOWN_LINES} premiers versements sont affichés ; l’export CSV les contient tous.
        </p>
      )}
    </div>
  );
}
