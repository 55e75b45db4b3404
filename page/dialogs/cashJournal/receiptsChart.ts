import uPlot from 'uplot';
import { formatAmount } from '../../calc/format';
import type { CashDay } from './cashReport';
import { dayHeading, shortDate } from './dayNames';

/** The bars' colour when the theme gives none. */
export const FALLBACK_COLOUR = '#111827';
export const CHART_HEIGHT = 224;
const AXIS_COLOUR = '#475569';
const GRID_COLOUR = '#0f172a14';
const AXIS_FONT = '10px Inter, "Segoe UI", Roboto, Helvetica, Arial, sans-serif';

/** The current theme's main colour, as the element inherits it. */
export function themeColour(element: Element): string {
  return getComputedStyle(element).getPropertyValue('--theme-primary').trim() || FALLBACK_COLOUR;
}

/**
 * The bars the library drew at its last drawing: it reports each bar it adds
 * to its path, so these are the bars on the canvas, not the data given to it.
 */
export interface DrawnBars {
  /** Day numbers (positions in the data) of the bars drawn. */
  indexes: number[];
}

/** The bar path of the receipts, which notes each bar it draws in `drawn`. */
function countingBars(drawn: DrawnBars): uPlot.Series.PathBuilder {
  const bars = uPlot.paths.bars!({ size: [0.7, 28], radius: 0.15, each: (_self, _series, index) => drawn.indexes.push(index) });
  return (self, seriesIndex, first, last) => {
    drawn.indexes = [];
    return bars(self, seriesIndex, first, last);
  };
}

/** One bar per day: x is the day's position in the period, y its receipts. */
export function chartData(days: readonly CashDay[]): uPlot.AlignedData {
  return [days.map((_day, index) => index), days.map((day) => day.total)];
}

/**
 * A bar chart of the receipts of each day of `days`, in `colour`. The legend
 * under it tells the day and the amount under the pointer.
 */
export function receiptsChartOptions(days: readonly CashDay[], colour: string, width: number, drawn: DrawnBars, onDraw: () => void): uPlot.Options {
  const dayAt = (index: number | null | undefined) => (index === null || index === undefined ? undefined : days[Math.round(index)]);
  return {
    width,
    height: CHART_HEIGHT,
    cursor: { drag: { x: false, y: false }, points: { show: false } },
    legend: { show: true, live: true },
    scales: {
      x: { time: false, range: (_self, min, max) => [min - 0.5, max + 0.5] },
      y: { range: (_self, _min, max) => [0, max > 0 ? max * 1.1 : 1] },
    },
    axes: [
      {
        stroke: AXIS_COLOUR,
        font: AXIS_FONT,
        grid: { show: false },
        ticks: { show: false },
        incrs: [1, 2, 3, 7, 14, 28, 56, 91, 182, 364],
        values: (_self, splits) => splits.map((index) => (Number.isInteger(index) && dayAt(index) ? shortDate(dayAt(index)!.date) : '')),
      },
      {
        stroke: AXIS_COLOUR,
        font: AXIS_FONT,
        size: 84,
        grid: { stroke: GRID_COLOUR, width: 1 },
        ticks: { show: false },
        values: (_self, splits) => splits.map((value) => formatAmount(value)),
      },
    ],
    series: [
      { label: 'Jour', value: (_self, index) => (dayAt(index) ? dayHeading(dayAt(index)!.date) : 'survolez une barre') },
      {
        label: 'Recettes',
        fill: colour,
        stroke: colour,
        width: 0,
        points: { show: false },
        paths: countingBars(drawn),
        value: (_self, value) => (value === null || value === undefined ? '—' : formatAmount(value)),
      },
    ],
    hooks: { draw: [onDraw] },
  };
}
