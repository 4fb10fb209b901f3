import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { emit, emitTo, listen } from "./event";

// A stand-in for the native side: remembers listeners and delivers emits to them
// through the transport's event entry, as the host does.
function installHost() {
  let receiver: ((handler: number, payload: string) => void) | undefined;
  const listeners = new Map<number, { event: string; handler: number }>();
  let nextId = 1;
  const calls: { cmd: string; args: Record<string, unknown> }[] = [];
  window.__TERRIX_EVENTS__ = { connect: (r) => (receiver = r) };
  window.__TERRIX_IPC__ = vi.fn(async (text: string) => {
    const { cmd, args } = JSON.parse(text);
    calls.push({ cmd, args });
    let value: unknown = null;
    if (cmd === "plugin:event|listen") {
      value = nextId++;
      listeners.set(value as number, { event: args.event, handler: args.handler });
    } else if (cmd === "plugin:event|unlisten") {
      listeners.delete(args.eventId);
    } else if (cmd === "plugin:event|emit") {
      for (const l of listeners.values()) {
        if (l.event === args.event) receiver?.(l.handler, JSON.stringify(args.payload ?? null));
      }
    }
    return JSON.stringify({ ok: true, value });
  });
  return { calls, deliverRaw: (handler: number, payload: string) => receiver?.(handler, payload) };
}

describe("events", () => {
  let host: ReturnType<typeof installHost>;
  beforeEach(() => {
    host = installHost();
  });
  afterEach(() => {
    delete window.__TERRIX_IPC__;
    delete window.__TERRIX_EVENTS__;
  });

  it("delivers to a listener until it unlistens", async () => {
    const seen: unknown[] = [];
    const unlisten = await listen<{ signedIn: boolean }>("auth-state", (e) => seen.push(e));
    await emit("auth-state", { signedIn: true });
    await unlisten();
    await emit("auth-state", { signedIn: false });
    expect(seen).toEqual([{ event: "auth-state", payload: { signedIn: true } }]);
    expect(host.calls.map((c) => c.cmd)).toEqual([
      "plugin:event|listen",
      "plugin:event|emit",
      "plugin:event|unlisten",
      "plugin:event|emit",
    ]);
  });

  it("ignores deliveries for unknown handlers and unreadable payloads", async () => {
    const callback = vi.fn();
    await listen("e", callback);
    const handler = host.calls.at(-1)!.args.handler as number;
    host.deliverRaw(handler + 1000, "1");
    host.deliverRaw(handler, "{not json");
    expect(callback).not.toHaveBeenCalled();
    host.deliverRaw(handler, "2");
    expect(callback).toHaveBeenCalledWith({ event: "e", payload: 2 });
  });

  it("emitTo names the target label", async () => {
    await emitTo("main", "e", 5);
    expect(host.calls.at(-1)).toEqual({
      cmd: "plugin:event|emit_to",
      args: { target: "main", event: "e", payload: 5 },
    });
  });
});
