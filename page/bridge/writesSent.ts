/**
 * How many requests that may change stored data (any method but GET) this page
 * has sent so far. A reading notes it before it starts: a write sent since, even
 * one still under way, makes that reading out of date.
 */
let sent = 0;

export function noteRequestSent(method: string): void {
  if (method.toUpperCase() !== 'GET') sent += 1;
}

export function writesSent(): number {
  return sent;
}
