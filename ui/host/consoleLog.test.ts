import { afterEach, describe, expect, it, vi } from "vitest";
import { consoleLogger } from "./consoleLog";

afterEach(() => {
  vi.restoreAllMocks();
});

describe("consoleLogger", () => {
  const failure = new Error("down");
  it.each([
    ["log", "[API]", ["GET /posts"], ["[API] GET /posts"]],
    ["info", "[SignIn]", ["Sign-in status:", "complete"], ["[SignIn] Sign-in status:", "complete"]],
    ["warn", "[Updates]", ["posts fetch failed:", failure], ["[Updates] posts fetch failed:", failure]],
    ["error", "[App]", ["Render failed\nstack"], ["[App] Render failed\nstack"]],
    ["error", undefined, ["Session load error:", "gone", failure], ["Session load error:", "gone", failure]],
  ] as const)("%s under %s", (method, prefix, [message, ...details], expected) => {
    const spies = Object.fromEntries(
      (["log", "info", "warn", "error"] as const).map((name) => [
        name,
        vi.spyOn(console, name).mockImplementation(() => {}),
      ]),
    );
    const text = consoleLogger(prefix)[method](message, ...details);
    for (const [name, spy] of Object.entries(spies)) {
      expect(spy.mock.calls, name).toEqual(name === method ? [expected] : []);
    }
    expect(text).toBe(expected[0]);
  });
});
