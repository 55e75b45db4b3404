/** Tests register here when their file is imported; the runner runs them in order. */
export const registeredTests = [];

export function test(name, body) {
  registeredTests.push({ name, body });
}
