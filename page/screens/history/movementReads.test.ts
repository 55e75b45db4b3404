import { beforeEach, describe, expect, it, vi } from 'vitest';
import { requestJson } from '../../bridge/readJson';
import { readMovementRecords, readVisibleIds, visibleIdsPath } from './movementReads';

vi.mock('../../bridge/readJson', () => ({ requestJson: vi.fn() }));
const request = vi.mocked(requestJson);

beforeEach(() => {
  request.mockReset();
});

describe('movement reads', () => {
  it('asks for the visible ids with every filter percent-encoded, blanks and plus signs kept apart', () => {
    expect(
      visibleIdsPath({ modeIds: ['moto', 'bicyclette', 'tuk tuk'], textFilter: ' Été+8 000&x', dateFilter: '2024-05-15', sortKey: 'client_asc' }),
    ).toBe('/native/rental-movements?view=ids&types=moto,bicyclette,tuk%20tuk&text=%20%C3%89t%C3%A9%2B8%20000%26x&date=2024-05-15&sort=client_asc');
    expect(visibleIdsPath({ modeIds: [], textFilter: '', dateFilter: '', sortKey: 'date_desc' })).toBe(
      '/native/rental-movements?view=ids&types=&text=&date=&sort=date_desc',
    );
  });

  it.each([
    ['the ids of the answer', { ok: true, status: 200, data: { ids: [3, 1, 2] } }, [3, 1, 2]],
    ['none for an error answer', { ok: false, status: 500, data: { error: 'x' } }, []],
    ['none for an answer without ids', { ok: true, status: 200, data: [] }, []],
  ])('reads %s', async (_case, answer, expected) => {
    request.mockResolvedValue(answer);
    expect(await readVisibleIds({ modeIds: ['moto'], textFilter: '', dateFilter: '', sortKey: 'date_desc' })).toEqual(expected);
  });

  it('reads records by at most a thousand ids a request, in the order asked', async () => {
    request.mockImplementation(async (path: string) => {
      const ids = path.split('?ids=')[1].split(',').map(Number);
      return { ok: true, status: 200, data: ids.map((id) => ({ id })) };
    });
    const ids = Array.from({ length: 2500 }, (_, k) => 5000 - k);
    const records = await readMovementRecords(ids);
    expect(records.map((movement) => movement.id)).toEqual(ids);
    const paths = request.mock.calls.map(([path]) => path);
    expect(paths.map((path) => path.split(',').length)).toEqual([1000, 1000, 500]);
    expect(paths[0].startsWith('/native/rental-movements?ids=5000,4999,')).toBe(true);
  });

  it('fails when a record read is refused', async () => {
    request.mockResolvedValue({ ok: false, status: 400, data: { error: 'Paramètre ids invalide.' } });
    await expect(readMovementRecords([1])).rejects.toThrow();
  });
});
