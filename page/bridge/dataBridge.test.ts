import { describe, expect, it, vi } from 'vitest';
import { createDataBridge, type BridgeRoads } from './dataBridge';
import { carriedJson } from './nativeResponse';
import type { NativeRequest } from './types';

function roadsWith(overrides: Partial<BridgeRoads>) {
  const passThrough = vi.fn(async () => new Response('passed'));
  const fallback = vi.fn(async () => new Response('{"from":"fallback"}', { status: 503 }));
  const warn = vi.fn();
  const roads: BridgeRoads = {
    pageAddress: () => 'https://app.local/index.html',
    shellCall: () => undefined,
    desktopRequest: () => undefined,
    passThrough,
    fallback,
    warn,
    ...overrides,
  };
  return { bridge: createDataBridge(roads), passThrough, fallback, warn };
}

function recordingShell(answer: unknown = { status: 200, body: [] }) {
  const seen: NativeRequest[] = [];
  const shellCall = () => async (request: NativeRequest) => {
    seen.push(request);
    return answer;
  };
  return { seen, shellCall };
}

describe('request object sent to the native command', () => {
  it.each([
    ['/native/rentals', undefined, { path: '/api/rentals', method: 'GET' }],
    ['/native/rentals?x=1', undefined, { path: '/api/rentals?x=1', method: 'GET' }],
    ['/native/settings/native/key', { method: 'GET' }, { path: '/api/settings/native/key', method: 'GET' }],
    ['/native/rentals/12/payment', { method: 'POST', body: '{"amount":5000}' },
      { path: '/api/rentals/12/payment', method: 'POST', body: { amount: 5000 } }],
    ['/native/restore/rentals', { method: 'POST', body: '{damaged' },
      { path: '/api/restore/rentals', method: 'POST', body: '{damaged' }],
    ['/native/settings', { method: 'POST', body: { key: 'k', value: 'v' }, headers: { 'Content-Type': 'application/json' } },
      { path: '/api/settings', method: 'POST', body: { key: 'k', value: 'v' } }],
  ])('%s %j', async (path, options, expected) => {
    const { seen, shellCall } = recordingShell();
    const { bridge } = roadsWith({ shellCall });
    await bridge(path, options);
    expect(seen).toEqual([expected]);
  });

  it('accepts address and request objects as targets', async () => {
    const { seen, shellCall } = recordingShell();
    const { bridge } = roadsWith({ shellCall });
    await bridge(new URL('https://app.local/native/rental-clients'));
    await bridge(new Request('https://app.local/native/rental-movements'));
    expect(seen.map((r) => r.path)).toEqual(['/api/rental-clients', '/api/rental-movements']);
  });
});

describe('paths outside /native', () => {
  it.each(['/api/rentals', '/assets/logo.png', 'https://elsewhere.test/api/native'])(
    '%s goes to the web view fetch untouched',
    async (path) => {
      const { seen, shellCall } = recordingShell();
      const { bridge, passThrough } = roadsWith({ shellCall });
      const options = { method: 'POST', body: 'x' };
      const response = await bridge(path, options);
      expect(await response.text()).toBe('passed');
      expect(passThrough).toHaveBeenCalledWith(path, options);
      expect(seen).toEqual([]);
    },
  );
});

describe('response built from the native answer', () => {
  it.each([
    [{ status: 200, body: [{ id: 1 }] }, 200, [{ id: 1 }]],
    [{ status: 0, body: { ok: 1 } }, 200, { ok: 1 }],
    [{ body: 'text' }, 200, 'text'],
    [{ status: 200 }, 200, null],
    [{ status: 404, body: { error: 'Location introuvable.' } }, 404, { error: 'Location introuvable.' }],
    [{ status: 409, body: { error: 'occupé' } }, 409, { error: 'occupé' }],
  ])('%j gives %i', async (answer, status, body) => {
    const { shellCall } = recordingShell(answer);
    const { bridge } = roadsWith({ shellCall });
    const response = await bridge('/native/rentals');
    expect(response.status).toBe(status);
    expect(response.headers.get('Content-Type')).toBe('application/json');
    expect(await response.json()).toEqual(body);
  });

  it('carries the answer’s value for the page’s reader, and its text for any other', async () => {
    const body = [{ id: 1, name: 'Rabe', amount: 0.1 }];
    const { bridge } = roadsWith(recordingShell({ status: 200, body }));
    const taken = await bridge('/native/rentals');
    expect(carriedJson(taken)?.value).toBe(body);
    expect(carriedJson(taken)).toBeNull();  // taken once
    const read = await bridge('/native/rentals');
    expect(await read.text()).toBe(JSON.stringify(body));
    expect(carriedJson(read)).toBeNull();
    expect(carriedJson(new Response('[]'))).toBeNull();
  });

  it.each([
    [new Error('database is locked'), 'database is locked'],
    ['no such table: rentals', 'no such table: rentals'],
    [{ message: 'shell refused' }, 'shell refused'],
  ])('a rejected call (%j) gives 500 with its text', async (failure, text) => {
    const { bridge } = roadsWith({ shellCall: () => async () => Promise.reject(failure) });
    const response = await bridge('/native/rentals');
    expect(response.status).toBe(500);
    expect(await response.json()).toEqual({ error: text });
  });
});

describe('choice of road', () => {
  it('prefers the window shell, then the desktop bridge, then the fallback store', async () => {
    const desktopSeen: NativeRequest[] = [];
    const desktopRequest = () => async (request: NativeRequest) => {
      desktopSeen.push(request);
      return { status: 200, body: { from: 'desktop' } };
    };
    const shell = recordingShell({ status: 200, body: { from: 'shell' } });

    const both = roadsWith({ shellCall: shell.shellCall, desktopRequest });
    expect(await (await both.bridge('/native/rentals')).json()).toEqual({ from: 'shell' });
    expect(desktopSeen).toEqual([]);

    const desktopOnly = roadsWith({ desktopRequest });
    expect(await (await desktopOnly.bridge('/native/rentals')).json()).toEqual({ from: 'desktop' });
    expect(desktopOnly.warn).not.toHaveBeenCalled();

    const none = roadsWith({});
    const response = await none.bridge('/native/rentals', { method: 'DELETE' });
    expect(response.status).toBe(503);
    expect(none.fallback).toHaveBeenCalledWith({ path: '/api/rentals', method: 'DELETE' });
    expect(none.warn).toHaveBeenCalledOnce();
  });

  it('turns a rejected desktop bridge call into status 500', async () => {
    const { bridge } = roadsWith({ desktopRequest: () => async () => Promise.reject(new Error('core died')) });
    const response = await bridge('/native/rentals');
    expect(response.status).toBe(500);
    expect(await response.json()).toEqual({ error: 'core died' });
  });
});
