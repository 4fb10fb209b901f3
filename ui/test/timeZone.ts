// Tests in a named time zone: a whole file (runInTimeZone) or one body (inTimeZone). Node's
// Date and Intl and the SQL engine's 'localtime' all follow TZ. A misspelt zone silently
// gives UTC, so the zone is checked as soon as it is set.
import { afterAll, beforeAll, expect } from "vitest";

// Sets TZ and returns the step that puts the previous value back.
function enterTimeZone(zone: string): () => void {
  const previous = process.env.TZ;
  process.env.TZ = zone;
  return () => {
    if (previous === undefined) delete process.env.TZ;
    else process.env.TZ = previous;
  };
}

function expectTimeZone(zone: string): void {
  expect(Intl.DateTimeFormat().resolvedOptions().timeZone).toBe(zone);
}

/** The tests of one file in `zone`, with the en-US locale their expected texts are written in. */
export function runInTimeZone(zone: string): void {
  let leave = () => {};
  beforeAll(() => {
    leave = enterTimeZone(zone);
    expectTimeZone(zone);
    expect(Intl.DateTimeFormat().resolvedOptions().locale).toBe("en-US");
  });
  afterAll(() => leave());
}

/** One test body in `zone`; the previous zone is back when it settles. */
export async function inTimeZone<T>(zone: string, body: () => T | Promise<T>): Promise<T> {
  const leave = enterTimeZone(zone);
  try {
    expectTimeZone(zone);
    return await body();
  } finally {
    leave();
  }
}
