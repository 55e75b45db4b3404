import assert from 'node:assert/strict';

export { assert };

/** Waits until a value read from the page equals the expected one, then compares once more for the message. */
export async function eventually(read, expected, timeoutMs = 5000) {
  const deadline = Date.now() + timeoutMs;
  let value = await read();
  while (Date.now() < deadline) {
    try {
      assert.deepEqual(value, expected);
      return;
    } catch {
      await new Promise((resolve) => setTimeout(resolve, 50));
      value = await read();
    }
  }
  assert.deepEqual(value, expected);
}
