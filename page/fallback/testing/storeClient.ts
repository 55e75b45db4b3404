import { expect } from 'vitest';
import { createFallbackStore } from '../fallbackStore';
import { FALLBACK_STORAGE_KEY } from '../storeDocument';
import { MemoryStorage } from './memoryStorage';

export interface Answer<T = unknown> {
  status: number;
  body: T;
}

/** A browser store on its own stand-in storage, called as the data bridge calls it. */
export class StoreClient {
  readonly storage = new MemoryStorage();
  private readonly answer = createFallbackStore(() => this.storage);

  async call<T = unknown>(method: string, path: string, body?: unknown): Promise<Answer<T>> {
    const response = await this.answer(body === undefined ? { method, path } : { method, path, body });
    expect(response.headers.get('Content-Type')).toBe('application/json');
    return { status: response.status, body: (await response.json()) as T };
  }

  /** Calls and expects status 200. */
  async ok<T = unknown>(method: string, path: string, body?: unknown): Promise<T> {
    const answer = await this.call<T>(method, path, body);
    if (answer.status !== 200) throw new Error(`${method} ${path} : ${answer.status} ${JSON.stringify(answer.body)}`);
    return answer.body;
  }

  /** The stored text, as the next request will read it. */
  get storedText(): string | null {
    return this.storage.getItem(FALLBACK_STORAGE_KEY);
  }

  set storedText(text: string) {
    this.storage.items.set(FALLBACK_STORAGE_KEY, text);
  }
}
