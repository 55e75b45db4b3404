import { describe, expect, it } from 'vitest';
import type uPlot from 'uplot';
import { chartData, receiptsChartOptions } from './receiptsChart';

const DAYS = [
  { date: '2024-05-13', count: 1, total: 5000 },
  { date: '2024-05-14', count: 0, total: 0 },
  { date: '2024-05-15', count: 3, total: 43000.4 },
];

const chart = {} as uPlot;

describe('receipts chart', () => {
  const options = receiptsChartOptions(DAYS, '#5b21b6', 800, { indexes: [] }, () => undefined);
  const [xAxis, yAxis] = options.axes!;
  const [days, receipts] = options.series;

  it('puts one bar per day, days without receipts included, at their position in the period', () => {
    expect(chartData(DAYS)).toEqual([
      [0, 1, 2],
      [5000, 0, 43000.4],
    ]);
  });

  it('labels whole positions with their day, and amounts as amounts', () => {
    const xValues = xAxis.values as (self: uPlot, splits: number[]) => string[];
    const yValues = yAxis.values as (self: uPlot, splits: number[]) => string[];
    expect(xValues(chart, [0, 1, 1.5, 2, 3])).toEqual(['13/05', '14/05', '', '15/05', '']);
    expect(yValues(chart, [0, 20000, 40000])).toEqual(['0 Ar', '20.000 Ar', '40.000 Ar']);
  });

  it('tells the day and the amount under the pointer, and invites to point at a bar', () => {
    const dayText = days.value as (self: uPlot, index: number | null) => string;
    const amountText = receipts.value as (self: uPlot, value: number | null) => string;
    expect([dayText(chart, 2), dayText(chart, null)]).toEqual(['Mercredi 15/05/2024', 'survolez une barre']);
    expect([amountText(chart, 43000.4), amountText(chart, null)]).toEqual(['43.000 Ar', '—']);
  });

  it('draws the bars in the colour given, from 0 up', () => {
    expect([receipts.fill, receipts.stroke]).toEqual(['#5b21b6', '#5b21b6']);
    const yRange = options.scales!.y.range as (self: uPlot, min: number, max: number) => [number, number];
    const [low, high] = yRange(chart, 0, 43000);
    expect(low).toBe(0);
    expect(high).toBeCloseTo(47300);
    expect(yRange(chart, 0, 0)).toEqual([0, 1]);
  });
});
