import { answerFromFallbackStore } from '../fallback/fallbackStore';
import { buildNativeRequest, isNativePath, type CallOptions } from './nativeRequest';
import { failureResponse, responseFromAnswer } from './nativeResponse';
import type { NativeRequest, NativeResponse } from './types';
import { noteRequestSent } from './writesSent';

export type BridgeTarget = string | URL | Request;

/** The roads a request can take; the page's own roads are read from the window at each call. */
export interface BridgeRoads {
  pageAddress(): string;
  shellCall(): ((request: NativeRequest) => Promise<unknown>) | undefined;
  desktopRequest(): ((request: NativeRequest) => Promise<NativeResponse>) | undefined;
  passThrough(target: BridgeTarget, options?: RequestInit): Promise<Response>;
  fallback(request: NativeRequest): Promise<Response>;
  warn(message: string): void;
}

export const BROWSER_MODE_WARNING =
  'VORA : mode navigateur — les données de test sont conservées dans le stockage local de ce navigateur.';

function targetAddress(target: BridgeTarget): string {
  if (typeof target === 'string') return target;
  if (target instanceof URL) return target.href;
  return target.url;
}

async function answerThrough(call: () => Promise<unknown>): Promise<Response> {
  try {
    return responseFromAnswer(await call());
  } catch (failure) {
    return failureResponse(failure);
  }
}

export function createDataBridge(roads: BridgeRoads) {
  return async function dataBridge(target: BridgeTarget, options?: CallOptions): Promise<Response> {
    const url = new URL(targetAddress(target), roads.pageAddress());
    if (!isNativePath(url.pathname)) {
      return roads.passThrough(target, options as RequestInit | undefined);
    }
    const request = buildNativeRequest(url, options);
    noteRequestSent(request.method);
    const shell = roads.shellCall();
    if (shell) return answerThrough(() => shell(request));
    const desktop = roads.desktopRequest();
    if (desktop) return answerThrough(() => desktop(request));
    roads.warn(BROWSER_MODE_WARNING);
    return roads.fallback(request);
  };
}

const windowRoads: BridgeRoads = {
  pageAddress: () => window.location.href,
  shellCall: () => {
    const shell = window.voraShell;
    if (!shell || typeof shell.call !== 'function') return undefined;
    return (request) => shell.call('native_data_request', { request });
  },
  desktopRequest: () => {
    const desktop = window.voraDesktop;
    if (!desktop || typeof desktop.dataRequest !== 'function') return undefined;
    return (request) => desktop.dataRequest(request);
  },
  passThrough: (target, options) => window.fetch(target, options),
  fallback: answerFromFallbackStore,
  warn: (message) => console.warn(message),
};

/** The page's only road to stored data: fetch-style calls to paths under "/native". */
export const nativeFetch = createDataBridge(windowRoads);
