import type { ContractVehicle } from './contractDocument';

type Fields = Record<string, unknown>;

const isObject = (value: unknown): value is Fields => typeof value === 'object' && value !== null && !Array.isArray(value);

const textOf = (value: unknown): string | null => (typeof value === 'string' && value !== '' ? value : null);

/**
 * The registered vehicle of that id in the fleet register's list (GET /api/vehicles),
 * or null when the answer holds none (an error answer, a vehicle since deleted).
 */
export function vehicleOfAnswer(data: unknown, vehicleId: number): ContractVehicle | null {
  const list: unknown[] = Array.isArray(data) ? data : [];
  const found = list.find((vehicle) => isObject(vehicle) && Number(vehicle.id) === vehicleId);
  if (!isObject(found)) return null;
  return {
    plate: textOf(found.plate),
    chassis_number: textOf(found.chassis_number),
    engine_number: textOf(found.engine_number),
  };
}
