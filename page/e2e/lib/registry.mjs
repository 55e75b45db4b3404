/** Tests register here when their file is imported; the runner runs them in order. */
export const registeredTests = [];

/** `options.session` is handed to the session (for instance a database path). */
export function test(name, body, options = {}) {
  registeredTests.push({ name, body, options });
}
