import { BarController, BarElement, CategoryScale, Chart, LinearScale, Tooltip, type ChartConfiguration, type Plugin } from 'chart.js';
import { formatAmount } from '../../calc/format';
import type { CashDay } from './cashReport';
import { dayHeading, shortDate } from './dayNames';
import { paymentCountText } from './journalLines';

// Only what a bar chart needs, so that the rest of the library stays out of the bundle.
Chart.register(BarController, BarElement, CategoryScale, LinearScale, Tooltip);

/** The bars' colour when the theme gives none. */
export const FALLBACK_COLOUR = '#111827';

/** The current theme's main colour, as the element inherits it. */
export function themeColour(element: Element): string {
  return getComputedStyle(element).getPropertyValue('--theme-primary').trim() || FALLBACK_COLOUR;
}

/**
 * After each drawing, writes on the canvas what was drawn: how many bars,
 * each bar's day and amount, and their colour. Assistive tools and tests read
 * the chart from there; a bar is drawn, as the bar controller decides, when
 * it has a value and is not hidden.
 */
const drawnBarsReport: Plugin<'bar'> = {
  id: 'voraDrawnBars',
  afterDatasetsDraw(chart) {
    const meta = chart.getDatasetMeta(0);
    const labels = chart.data.labels as string[];
    const values = chart.data.datasets[0]?.data ?? [];
    const drawn = meta.data.flatMap((bar, index) => {
      const value = values[index] ?? null;
      return value !== null && !(bar as unknown as { hidden?: boolean }).hidden ? [`${labels[index]}=${value}`] : [];
    });
    const canvas = chart.canvas;
    canvas.dataset.drawnBars = String(drawn.length);
    canvas.dataset.drawnDays = drawn.join(' ');
    canvas.dataset.barColour = String(meta.data[0]?.options?.backgroundColor ?? '');
  },
};

function chartData(days: readonly CashDay[], colour: string): ChartConfiguration<'bar'>['data'] {
  return {
    labels: days.map((day) => day.date),
    datasets: [{ data: days.map((day) => day.total), backgroundColor: colour, hoverBackgroundColor: colour, borderRadius: 3, maxBarThickness: 28 }],
  };
}

/** A bar chart of the receipts of each day, one bar per day, days without receipts drawn flat. */
export function receiptsChartConfig(days: readonly CashDay[], colour: string): ChartConfiguration<'bar'> {
  const counts = new Map(days.map((day) => [day.date, day.count]));
  return {
    type: 'bar',
    data: chartData(days, colour),
    plugins: [drawnBarsReport],
    options: {
      animation: false,
      responsive: true,
      maintainAspectRatio: false,
      scales: {
        x: {
          grid: { display: false },
          ticks: {
            color: '#475569',
            font: { size: 10 },
            maxRotation: 0,
            autoSkip: true,
            callback(value) {
              return shortDate(this.getLabelForValue(Number(value)));
            },
          },
        },
        y: {
          beginAtZero: true,
          grid: { color: '#0f172a14' },
          ticks: { color: '#475569', font: { size: 10 }, callback: (value) => formatAmount(value) },
        },
      },
      plugins: {
        tooltip: {
          callbacks: {
            title: (items) => dayHeading(String(items[0]?.label ?? '')),
            label: (item) => `${formatAmount(item.raw)} · ${paymentCountText(counts.get(String(item.label)) ?? 0)}`,
          },
        },
      },
    },
  };
}

export function createReceiptsChart(canvas: HTMLCanvasElement, days: readonly CashDay[]): Chart<'bar'> {
  return new Chart(canvas, receiptsChartConfig(days, themeColour(canvas)));
}

/** Draws other days on an existing chart, in the theme's colour of now. */
export function showDays(chart: Chart<'bar'>, days: readonly CashDay[]): void {
  const config = receiptsChartConfig(days, themeColour(chart.canvas));
  chart.data = config.data;
  chart.options.plugins!.tooltip = config.options!.plugins!.tooltip;
  chart.update();
}
