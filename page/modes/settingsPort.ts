import { errorText, requestJson } from '../bridge/readJson';

/** A setting as read through the data bridge: failed when the request failed or answered an error. */
export interface SettingRead {
  ok: boolean;
  value: string | null;
}

export interface SettingsPort {
  read(key: string): Promise<SettingRead>;
  /** Resolves with the error text of a failed write, or null. */
  write(key: string, value: string): Promise<string | null>;
}

export const nativeSettings: SettingsPort = {
  async read(key) {
    const answer = await requestJson<{ value?: unknown }>(`/native/settings/${key}`);
    const value = answer.data && typeof answer.data === 'object' ? answer.data.value : undefined;
    return { ok: answer.ok, value: value === undefined || value === null ? null : String(value) };
  },
  async write(key, value) {
    const answer = await requestJson('/native/settings', 'POST', { key, value });
    return answer.ok ? null : errorText(answer.data) || `statut ${answer.status}`;
  },
};
