import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));

export const PAGE_DIR = resolve(here, '..', '..');
/** The built page; VORA_PAGE_DIST points at a private build (vite build --outDir <folder>). */
export const DIST_DIR = resolve(process.env.VORA_PAGE_DIST ?? resolve(PAGE_DIR, 'dist'));
export const CORE_BINARY = process.env.VORA_REQUEST ?? resolve(PAGE_DIR, '..', 'build', 'vora-request');
export const CHROMIUM = process.env.VORA_CHROMIUM ?? '/usr/bin/chromium';
