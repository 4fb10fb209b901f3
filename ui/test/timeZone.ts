// Runs the tests of one file in a named time zone. A misspelt zone silently gives UTC, so
// the zone (and the en-US locale the expected texts are written in) is checked first.
import { afterAll, beforeAll, expect } from "vitest";

export function runInTimeZone(zone: string): void {
  const previous = process.env.TZ;
  beforeAll(() => {
    process.env.TZ = zone;
    const resolved = Intl.DateTimeFormat().resolvedOptions();
    expect(resolved.timeZone).toBe(zone);
    expect(resolved.locale).toBe("en-US");
  });
  afterAll(() => {
    if (previous === undefined) delete process.env.TZ;
    else process.env.TZ = previous;
  });
}
