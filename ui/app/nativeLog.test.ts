import { afterEach, describe, expect, it, vi } from "vitest";
import { invoke } from "../host/invoke";
import { formatError, writeNativeLog } from "./nativeLog";

vi.mock("../host/invoke", () => ({ invoke: vi.fn(() => Promise.resolve()) }));

afterEach(() => {
  vi.mocked(invoke).mockReset();
  vi.mocked(invoke).mockImplementation(() => Promise.resolve());
  vi.restoreAllMocks();
});

class SubError extends Error {
  name = "SubError";
}

describe("formatError", () => {
  it("writes name, message, a line break and the stack of an error", () => {
    expect(formatError(new Error("x"))).toMatch(/^Error: x\nError: x\n\s+at /);
    expect(formatError(new SubError("y"))).toMatch(/^SubError: y\n/);
  });

  it("keeps the line break when an error has no stack", () => {
    const error = new Error("x");
    error.stack = undefined;
    expect(formatError(error)).toBe("Error: x\n");
  });

  it.each([
    [42, "42"],
    ["plain", "plain"],
    [null, "null"],
    [undefined, "undefined"],
    [false, "false"],
  ])("writes %j as %s", (value, text) => {
    expect(formatError(value)).toBe(text);
  });
});

describe("writeNativeLog", () => {
  it.each([
    ["error", 5],
    ["info", 3],
    ["warn", 3],
  ] as const)("level %s is written at %i with the caller's location", (level, number) => {
    writeNativeLog(level, "hello");
    expect(invoke).toHaveBeenCalledTimes(1);
    const [command, args] = vi.mocked(invoke).mock.calls[0];
    expect(command).toBe("plugin:log|log");
    expect(Object.keys(args as object).sort()).toEqual(["level", "location", "message"]);
    expect(args).toMatchObject({ level: number, message: "hello" });
    expect((args as { location: string }).location).toMatch(/^.+@.+:\d+:\d+$/);
  });

  it("returns at once and turns a refused write into one console warning", async () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    vi.mocked(invoke).mockImplementation(() => Promise.reject("denied"));
    expect(writeNativeLog("info", "m")).toBeUndefined();
    expect(warn).not.toHaveBeenCalled();
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(warn.mock.calls).toEqual([["[diagnostics] Failed to write native log", "denied"]]);
  });
});
