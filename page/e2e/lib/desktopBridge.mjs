/**
 * Installs `window.voraDesktop.dataRequest` before the page's script runs,
 * answering each request from the running core. A failure or refusal line
 * becomes a rejected call, as the desktop host's command would. `holds` may
 * keep an answer back until a test releases it (answerHolds.mjs).
 * @param {import('@playwright/test').BrowserContext} context
 * @param {import('./coreProcess.mjs').CoreProcess} core
 * @param {import('./answerHolds.mjs').AnswerHolds} [holds]
 */
export async function installDesktopBridge(context, core, holds) {
  await context.exposeBinding('__voraCoreLine', async (_source, request) => {
    const answer = await core.send(request);
    return holds ? holds.pass(request, answer) : answer;
  });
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
