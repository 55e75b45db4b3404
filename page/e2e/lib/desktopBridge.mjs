/**
 * Installs `window.voraDesktop.dataRequest` before the page's script runs,
 * answering each request from the running core. A failure or refusal line
 * becomes a rejected call, as the desktop host's command would.
 */
export async function installDesktopBridge(context, core) {
  await context.exposeBinding('__voraCoreLine', (_source, request) => core.send(request));
  await context.addInitScript(() => {
    window.voraDesktop = {
      async dataRequest(request) {
        const line = await window.__voraCoreLine(request);
        if (line && 'failure' in line) throw new Error(line.failure);
        if (line && 'refused' in line) throw new Error(line.refused);
        return { status: line.status, body: line.body };
      },
    };
  });
}
