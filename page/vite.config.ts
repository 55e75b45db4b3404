import { defineConfig } from 'vitest/config';
import preact from '@preact/preset-vite';
import tailwindcss from '@tailwindcss/vite';
import { readFileSync } from 'node:fs';

/**
 * The initial PIN, one build setting shared with the core's build: the
 * VORA_INITIAL_PIN environment variable when set (tools/build.sh sets it for
 * both builds), else config/initial-pin at the repository root.
 */
function initialPin(): string {
  const fromEnvironment = process.env.VORA_INITIAL_PIN?.trim();
  const pin = fromEnvironment || readFileSync(new URL('../config/initial-pin', import.meta.url), 'utf8').trim();
  if (!/^\d{4}$/.test(pin)) throw new Error(`VORA_INITIAL_PIN doit être un code de quatre chiffres (valeur : « ${pin} »).`);
  return pin;
}

// The desktop host serves the page from its own origin under a strict
// content security policy: relative asset paths, one script bundle, one
// style sheet, nothing inlined.
export default defineConfig({
  base: './',
  plugins: [preact(), tailwindcss()],
  define: {
    __VORA_INITIAL_PIN__: JSON.stringify(initialPin()),
  },
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    assetsInlineLimit: 0,
    cssCodeSplit: false,
    modulePreload: { polyfill: false },
    rollupOptions: {
      output: {
        inlineDynamicImports: true,
        entryFileNames: 'assets/index-[hash].js',
        assetFileNames: 'assets/index-[hash][extname]',
      },
    },
  },
  test: {
    include: ['{bridge,calc,modes,screens,dialogs,print,receipt,csv,fallback}/**/*.test.ts'],
    environment: 'node',
  },
});
