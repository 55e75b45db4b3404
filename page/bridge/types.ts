/** One call of the native command `native_data_request`. */
export interface NativeRequest {
  path: string;
  method: string;
  body?: unknown;
}

/** What the native command answers. */
export interface NativeResponse {
  status?: number;
  body?: unknown;
}

/** The window shell's command call, installed by the desktop host. */
export interface VoraShell {
  call(name: string, args: Record<string, unknown>): Promise<unknown>;
}

/** A second desktop host's bridge, installed on the global object (test harnesses use it). */
export interface VoraDesktop {
  dataRequest(request: NativeRequest): Promise<NativeResponse>;
}

declare global {
  interface Window {
    voraShell?: VoraShell;
    voraDesktop?: VoraDesktop;
  }
}
