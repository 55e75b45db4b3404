import type { TextStorage } from '../documentStorage';

/**
 * A stand-in for the browser's local storage. With a quota, a value longer
 * than it is refused the way browsers refuse it, leaving the stored text as it was.
 */
export class MemoryStorage implements TextStorage {
  readonly items = new Map<string, string>();
  quota = Number.POSITIVE_INFINITY;

  getItem(key: string): string | null {
    return this.items.get(key) ?? null;
  }

  setItem(key: string, value: string): void {
    if (value.length > this.quota) {
      throw new DOMException(`Failed to execute 'setItem' on 'Storage': Setting the value of '${key}' exceeded the quota.`, 'QuotaExceededError');
    }
    this.items.set(key, value);
  }
}
