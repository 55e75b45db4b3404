import { spawn } from 'node:child_process';
import { createInterface } from 'node:readline';

/**
 * The native core's command-line tool, kept running: one request line in,
 * one answer line out, in order.
 */
export class CoreProcess {
  constructor(binary, dbPath, now) {
    this.waiting = [];
    this.stderr = '';
    this.child = spawn(binary, ['--db', dbPath, '--now', now], { stdio: ['pipe', 'pipe', 'pipe'] });
    this.child.stderr.on('data', (chunk) => {
      this.stderr += chunk;
    });
    this.exited = new Promise((resolve) => this.child.on('exit', resolve));
    this.child.on('exit', (code) => this.failWaiting(`vora-request a quitté (code ${code}). ${this.stderr}`));
    createInterface({ input: this.child.stdout }).on('line', (line) => this.answer(line));
  }

  answer(line) {
    const next = this.waiting.shift();
    if (!next) return;
    try {
      next.resolve(JSON.parse(line));
    } catch {
      next.reject(new Error(`ligne illisible de vora-request : ${line}`));
    }
  }

  failWaiting(message) {
    for (const next of this.waiting.splice(0)) next.reject(new Error(message));
  }

  /** Sends one request; resolves with the raw answer line ({body,status} | {failure} | {refused}). */
  send(request) {
    return new Promise((resolve, reject) => {
      this.waiting.push({ resolve, reject });
      this.child.stdin.write(`${JSON.stringify(request)}\n`);
    });
  }

  /** Sends one request and expects an answer with a status. */
  async call(method, path, body) {
    const line = await this.send(body === undefined ? { path, method } : { path, method, body });
    if (!('status' in line)) throw new Error(`${method} ${path} : ${JSON.stringify(line)}`);
    return line;
  }

  async stop() {
    this.child.stdin.end();
    const timer = setTimeout(() => this.child.kill('SIGKILL'), 3000);
    await this.exited;
    clearTimeout(timer);
  }
}
