import { isPinSetting, makePinRecord } from '../makePinRecord';
import { member } from '../recordValues';
import { percentDecode } from '../requestParts';
import { answered, SUCCESS, type RouteAnswer, type RouteCall } from './routeCall';

export const SETTINGS_PREFIX = '/api/settings/';

/** A body value as text: empty text when absent or null. */
function asText(value: unknown): string {
  return value === undefined || value === null ? '' : String(value);
}

/** GET /api/settings/{key}: the value, or null when the key was never written. */
export function readSetting(call: RouteCall): RouteAnswer {
  const key = percentDecode(call.path.slice(SETTINGS_PREFIX.length));
  const { settings } = call.document;
  return answered({ value: Object.hasOwn(settings, key) ? settings[key] : null });
}

/** POST /api/settings: one value; a PIN setting keeps only the record of a PIN. */
export async function writeSetting(call: RouteCall): Promise<RouteAnswer> {
  const key = asText(member(call.body, 'key'));
  const value = asText(member(call.body, 'value'));
  call.document.settings[key] = isPinSetting(key) && value !== '' ? await makePinRecord(value) : value;
  return SUCCESS;
}
