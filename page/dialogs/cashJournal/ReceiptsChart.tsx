import { useEffect, useRef } from 'preact/hooks';
import uPlot from 'uplot';
import 'uplot/dist/uPlot.min.css';
import './receiptsChart.css';
import type { CashDay } from './cashReport';
import { periodText } from './journalLines';
import { CHART_HEIGHT, chartData, receiptsChartOptions, themeColour, type DrawnBars } from './receiptsChart';

/**
 * Writes on the chart's box what the library drew at its last drawing: how
 * many bars, each bar's day and amount, and their colour. Assistive tools and
 * tests read the chart from there.
 */
function reportDrawnBars(box: HTMLElement, days: readonly CashDay[], drawn: DrawnBars, colour: string) {
  box.dataset.drawnBars = String(drawn.indexes.length);
  box.dataset.drawnDays = drawn.indexes.map((index) => `${days[index].date}=${days[index].total}`).join(' ');
  box.dataset.barColour = colour;
}

/** The receipts of each day as bars, in the theme's main colour, as wide as its box. */
export function ReceiptsChart({ days }: { days: CashDay[] }) {
  const box = useRef<HTMLDivElement>(null);

  useEffect(() => {
    const element = box.current;
    if (!element) return;
    const colour = themeColour(element);
    const drawn: DrawnBars = { indexes: [] };
    const options = receiptsChartOptions(days, colour, element.clientWidth, drawn, () => reportDrawnBars(element, days, drawn, colour));
    const chart = new uPlot(options, chartData(days), element);
    const resize = new ResizeObserver(() => {
      if (element.clientWidth > 0 && element.clientWidth !== chart.width) chart.setSize({ width: element.clientWidth, height: CHART_HEIGHT });
    });
    resize.observe(element);
    return () => {
      resize.disconnect();
      chart.destroy();
    };
  }, [days]);

  const period = days.length > 0 ? periodText(days[0].date, days[days.length - 1].date) : '';
  return (
    <figure class="flex flex-col gap-2" aria-label={`Recettes par jour, ${period}`}>
      <figcaption class="text-xs font-black tracking-wider text-slate-600 uppercase">Recettes par jour · {period}</figcaption>
      <div ref={box} class="receipts-chart w-full" data-testid="receipts-chart" />
    </figure>
  );
}
