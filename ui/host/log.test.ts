import { afterEach, describe, expect, it, vi } from "vitest";
import { ANONYMOUS_FUNCTION, error, info, stackLocation } from "./log";

describe("stackLocation", () => {
  const jsc = [
    "write@terrix://localhost/assets/index.js:10:20",
    "info@terrix://localhost/assets/index.js:11:5",
    "bootstrap@terrix://localhost/assets/index.js:200:17",
    "@terrix://localhost/assets/index.js:300:1",
  ].join("\n");
  const v8 = [
    "Error",
    "    at write (file:///work/ui/host/log.ts:10:20)",
    "    at info (file:///work/ui/host/log.ts:11:5)",
    "    at async bootstrap (file:///work/ui/app/bootstrap.ts:200:17)",
    "    at file:///work/ui/app/main.ts:3:1",
  ].join("\n");
  it.each([
    ["JSC", jsc, 2, "bootstrap@terrix://localhost/assets/index.js:200:17"],
    ["JSC, no function name", jsc, 3, `${ANONYMOUS_FUNCTION}@terrix://localhost/assets/index.js:300:1`],
    ["V8", v8, 2, "bootstrap@file:///work/ui/app/bootstrap.ts:200:17"],
    ["V8, no function name", v8, 3, `${ANONYMOUS_FUNCTION}@file:///work/ui/app/main.ts:3:1`],
    [
      "a stack cut short",
      "write@terrix://localhost/a.js:1:2\ninfo@terrix://localhost/a.js:3:4",
      2,
      "info@terrix://localhost/a.js:3:4",
    ],
    ["no stack", "", 2, `${ANONYMOUS_FUNCTION}@unknown:0:0`],
  ])("%s", (_name, stack, skip, expected) => {
    expect(stackLocation(stack, skip)).toBe(expected);
  });
});

describe("level functions", () => {
  afterEach(() => {
    delete window.__TERRIX_IPC__;
  });

  it("send level, message and the caller's own frame", async () => {
    const transport = vi.fn(async (text: string) => {
      void text;
      return JSON.stringify({ ok: true, value: null });
    });
    window.__TERRIX_IPC__ = transport;
    function reportStartup() {
      return Promise.all([info("[App] Bootstrap started"), error("[App] Render failed\nstack")]);
    }
    await reportStartup();
    const sent = transport.mock.calls.map(([text]) => JSON.parse(text));
    expect(sent.map((s) => [s.cmd, s.args.level, s.args.message])).toEqual([
      ["plugin:log|log", 3, "[App] Bootstrap started"],
      ["plugin:log|log", 5, "[App] Render failed\nstack"],
    ]);
    for (const s of sent) expect(s.args.location).toMatch(/^reportStartup@.*log\.test\.ts:\d+:\d+$/);
  });
});
