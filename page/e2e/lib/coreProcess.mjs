import { spawn } from 'node:child_process';
import { createInterface } from 'node:readline';

/**
 * One answer line of vora-request.
 * @typedef {{ status: number, body: any } | { failure: string } | { refused: string }} CoreLine
 */

/**
 * The native core's command-line tool, kept running: one request line in,
 * one answer line out, in order. Once the tool has quit (for instance because
 * its database cannot be opened), every request is rejected.
 */
export class CoreProcess {
  /**
   * @param {string} binary
   * @param {string} dbPath
   * @param {string} now
   */
  constructor(binary, dbPath, now) {
    /** The store this process writes, for a second program on the same file. */
    this.dbPath = dbPath;
    /** @type {{ resolve: (line: CoreLine) => void, reject: (error: Error) => void }[]} */
    this.waiting = [];
    this.stderr = '';
    /** @type {string | null} why the tool is no longer answering */
    this.quitReason = null;
    this.child = spawn(binary, ['--db', dbPath, '--now', now], { stdio: ['pipe', 'pipe', 'pipe'] });
    this.child.stderr.on('data', (chunk) => {
      this.stderr += chunk;
    });
    this.child.on('error', (error) => {
      this.stderr += String(error);
    });
    // Writing to a tool that has quit fails with EPIPE; the exit below rejects what was waiting.
    this.child.stdin.on('error', () => {});
    /** @type {Promise<void>} */
    this.exited = new Promise((resolve) => {
      this.child.on('close', (code) => {
        this.quitReason = `vora-request a quitté (code ${code}). ${this.stderr.trim()}`;
        this.failWaiting(this.quitReason);
        resolve();
      });
    });
    createInterface({ input: this.child.stdout }).on('line', (line) => this.answer(line));
  }

  /** @param {string} line */
  answer(line) {
    const next = this.waiting.shift();
    if (!next) return;
    try {
      next.resolve(JSON.parse(line));
    } catch {
      next.reject(new Error(`ligne illisible de vora-request : ${line}`));
    }
  }

  /** @param {string} message */
  failWaiting(message) {
    for (const next of this.waiting.splice(0)) next.reject(new Error(message));
  }

  /**
   * Sends one request; resolves with the raw answer line ({body,status} | {failure} | {refused}).
   * @param {{ path: string, method: string, body?: unknown }} request
   * @returns {Promise<CoreLine>}
   */
  send(request) {
    return new Promise((resolve, reject) => {
      if (this.quitReason !== null) {
        reject(new Error(this.quitReason));
        return;
      }
      this.waiting.push({ resolve, reject });
      this.child.stdin.write(`${JSON.stringify(request)}\n`);
    });
  }

  /**
   * Sends one request and expects an answer with a status.
   * @param {string} method
   * @param {string} path
   * @param {unknown} [body]
   * @returns {Promise<{ status: number, body: any }>}
   */
  async call(method, path, body) {
    const line = await this.send(body === undefined ? { path, method } : { path, method, body });
    if (!('status' in line)) throw new Error(`${method} ${path} : ${JSON.stringify(line)}`);
    return line;
  }

  /** Closes the tool's input and waits for it to quit (killing it after 3 s). */
  async stop() {
    this.child.stdin.end();
    const timer = setTimeout(() => this.child.kill('SIGKILL'), 3000);
    await this.exited;
    clearTimeout(timer);
  }
}
