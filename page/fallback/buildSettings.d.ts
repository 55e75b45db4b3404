/** Replaced at build time by the initial PIN of the build configuration (see vite.config.ts). */
declare const __VORA_INITIAL_PIN__: string;
