import { defineConfig } from 'vitest/config';
import preact from '@preact/preset-vite';
import tailwindcss from '@tailwindcss/vite';

// The desktop host serves the page from its own origin under a strict
// content security policy: relative asset paths, one script bundle, one
// style sheet, nothing inlined.
export default defineConfig({
  base: './',
  plugins: [preact(), tailwindcss()],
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
    include: ['{bridge,calc,modes,screens,dialogs,print,fallback}/**/*.test.ts'],
    environment: 'node',
  },
});
