import { readFileSync } from 'node:fs';
import { dirname, resolve } from 'node:path';
import { CORE_BINARY, PAGE_DIR } from './paths.mjs';

/** The initial PIN the core was built with, read from its build settings (never written in a test). */
export function initialPin(): string {
  const cache = readFileSync(resolve(dirname(CORE_BINARY), 'CMakeCache.txt'), 'utf8');
  const match = /^VORA_INITIAL_PIN:[A-Z]+=(.*)$/m.exec(cache);
  if (!match) throw new Error('VORA_INITIAL_PIN introuvable dans CMakeCache.txt du cœur construit.');
  return match[1];
}

/**
 * The initial PIN the page's own build takes for its browser store: the
 * VORA_INITIAL_PIN environment variable when set, else config/initial-pin.
 */
export function pageInitialPin(): string {
  const fromEnvironment = process.env.VORA_INITIAL_PIN?.trim();
  return fromEnvironment || readFileSync(resolve(PAGE_DIR, '..', 'config', 'initial-pin'), 'utf8').trim();
}
