/**
 * Installs `window.voraDesktop.dataRequest` before the page's script runs,
 * answering each request from the running core. A failure or refusal line
 * becomes a rejected call, as the desktop host's command would.
 * @param {import('@playwright/test').BrowserContext} context
 * @param {import('./coreProcess.mjs').CoreProcess} core
 */
export async function installDesktopBridge(context, core) {
  await context.exposeBinding('__voraCoreLine', (_source, request) => core.send(request));
  await context.addInitScript(() => {
    const host = /** @type {any} */ (window);
    host.voraDesktop = {
      /** @param {unknown} request */
      async dataRequest(request) {
        const line = await host.__voraCoreLine(request);
        if (line && 'failure' in line) throw new Error(line.failure);
        if (line && 'refused' in line) throw new Error(line.refused);
        return { status: line.status, body: line.body };
      },
    };
  });
}
