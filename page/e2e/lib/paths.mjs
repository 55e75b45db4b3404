import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));

export const PAGE_DIR = resolve(here, '..', '..');
export const DIST_DIR = resolve(PAGE_DIR, 'dist');
export const CORE_BINARY = process.env.VORA_REQUEST ?? resolve(PAGE_DIR, '..', 'build', 'vora-request');
export const CHROMIUM = process.env.VORA_CHROMIUM ?? '/usr/bin/chromium';
