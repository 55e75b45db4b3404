import type { Chart } from 'chart.js';
import { useEffect, useRef } from 'preact/hooks';
import type { CashDay } from './cashReport';
import { periodText } from './journalLines';
import { createReceiptsChart, showDays } from './receiptsChart';

/** The receipts of each day as bars, in the theme's main colour. */
export function ReceiptsChart({ days }: { days: CashDay[] }) {
  const canvas = useRef<HTMLCanvasElement>(null);
  const chart = useRef<Chart<'bar'> | null>(null);

  useEffect(() => {
    if (!canvas.current) return;
    if (chart.current) showDays(chart.current, days);
    else chart.current = createReceiptsChart(canvas.current, days);
  }, [days]);

  useEffect(
    () => () => {
      chart.current?.destroy();
      chart.current = null;
    },
    [],
  );

  const period = days.length > 0 ? periodText(days[0].date, days[days.length - 1].date) : '';
  return (
    <figure class="flex flex-col gap-2">
      <figcaption class="text-xs font-black tracking-wider text-slate-600 uppercase">Recettes par jour · {period}</figcaption>
      <div class="relative h-56 w-full">
        <canvas ref={canvas} role="img" aria-label={`Recettes par jour, ${period}`} data-testid="receipts-chart" />
      </div>
    </figure>
  );
}
