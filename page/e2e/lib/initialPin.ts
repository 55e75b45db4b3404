import { readFileSync } from 'node:fs';
import { dirname, resolve } from 'node:path';
import { CORE_BINARY } from './paths.mjs';

/** The initial PIN the core was built with, read from its build settings (never written in a test). */
export function initialPin(): string {
  const cache = readFileSync(resolve(dirname(CORE_BINARY), 'CMakeCache.txt'), 'utf8');
  const match = /^VORA_INITIAL_PIN:[A-Z]+=(.*)$/m.exec(cache);
  if (!match) throw new Error('VORA_INITIAL_PIN introuvable dans CMakeCache.txt du cœur construit.');
  return match[1];
}
