import { spawn, type ChildProcessWithoutNullStreams } from 'node:child_process';
import { existsSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { createInterface } from 'node:readline';

/** The core's command-line tool: VORA_REQUEST, or the one the build leaves in build/. */
export const REQUEST_TOOL = process.env.VORA_REQUEST ?? fileURLToPath(new URL('../../../../build/vora-request', import.meta.url));

export interface Answer {
  status: number;
  body: unknown;
}

/**
 * vora-request kept running on one database at a fixed clock: one request line in,
 * one answer line out, in order.
 */
export class RequestTool {
  private readonly child: ChildProcessWithoutNullStreams;
  private readonly waiting: ((line: string) => void)[] = [];
  private stderr = '';

  constructor(dbPath: string, now: string) {
    if (!existsSync(REQUEST_TOOL)) throw new Error(`vora-request introuvable : ${REQUEST_TOOL} (construire le cœur d’abord)`);
    this.child = spawn(REQUEST_TOOL, ['--db', dbPath, '--now', now]);
    this.child.stderr.on('data', (chunk) => (this.stderr += chunk));
    this.child.on('close', (code) => {
      for (const next of this.waiting.splice(0)) next(JSON.stringify({ failure: `vora-request a quitté (code ${code}) ${this.stderr}` }));
    });
    createInterface({ input: this.child.stdout }).on('line', (line) => this.waiting.shift()?.(line));
  }

  /** Sends one request; fails unless the tool answers with a status. */
  async call(method: string, path: string, body?: unknown): Promise<Answer> {
    const line = await new Promise<string>((answer) => {
      this.waiting.push(answer);
      this.child.stdin.write(`${JSON.stringify(body === undefined ? { method, path } : { method, path, body })}\n`);
    });
    const answer = JSON.parse(line) as Partial<Answer>;
    if (typeof answer.status !== 'number') throw new Error(`${method} ${path} : ${line}`);
    return answer as Answer;
  }

  /** Sends one request; fails unless it is answered with status 200. */
  async ok<T>(method: string, path: string, body?: unknown): Promise<T> {
    const answer = await this.call(method, path, body);
    if (answer.status !== 200) throw new Error(`${method} ${path} : ${answer.status} ${JSON.stringify(answer.body)}`);
    return answer.body as T;
  }

  stop(): Promise<void> {
    return new Promise((done) => {
      this.child.once('close', () => done());
      this.child.stdin.end();
    });
  }
}
