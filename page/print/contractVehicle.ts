import type { ContractVehicle } from './contractDocument';

type Fields = Record<string, unknown>;

const isObject = (value: unknown): value is Fields => typeof value === 'object' && value !== null && !Array.isArray(value);

function firstText(fields: Fields, names: readonly string[]): string | null {
  for (const name of names) if (typeof fields[name] === 'string' && fields[name] !== '') return fields[name] as string;
  return null;
}

/**
 * The registered vehicle of that id in an answer of GET /api/vehicles (a list,
 * or an object holding one under `vehicles`), or null when the answer holds none.
 */
export function vehicleOfAnswer(data: unknown, vehicleId: number): ContractVehicle | null {
  const list = Array.isArray(data) ? data : isObject(data) && Array.isArray(data.vehicles) ? data.vehicles : [];
  const found = list.find((vehicle: unknown) => isObject(vehicle) && Number(vehicle.id) === vehicleId);
  if (!isObject(found)) return null;
  return {
    plate: firstText(found, ['plate', 'plate_number', 'immatriculation', 'registration']),
    chassis_number: firstText(found, ['chassis_number', 'chassis', 'vin']),
    engine_number: firstText(found, ['engine_number', 'engine', 'motor_number']),
  };
}
