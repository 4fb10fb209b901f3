import { afterEach, describe, expect, it, vi } from "vitest";
import { BAD_REPLY_TEXT, NO_TRANSPORT_TEXT, UNSERIALISABLE_TEXT, invoke } from "./invoke";

function installTransport(reply: unknown) {
  const transport = vi.fn(async (text: string) => {
    void text;
    return reply;
  });
  window.__TERRIX_IPC__ = transport;
  return transport;
}

afterEach(() => {
  delete window.__TERRIX_IPC__;
});

describe("invoke replies", () => {
  it.each([
    ["a value", JSON.stringify({ ok: true, value: 1 }), { value: 1 }],
    ["an error", JSON.stringify({ ok: false, error: "x" }), { error: "x" }],
    ["a dropped reply", undefined, { error: BAD_REPLY_TEXT }],
    ["text that is not JSON", "not json", { error: BAD_REPLY_TEXT }],
    ["an envelope without ok", JSON.stringify({ value: 2 }), { error: BAD_REPLY_TEXT }],
  ])("%s", async (_name, reply, expected) => {
    installTransport(reply);
    const outcome = await invoke("plugin:log|log", { message: "m" }).then(
      (value) => ({ value }),
      (error: unknown) => ({ error }),
    );
    expect(outcome).toEqual(expected);
    if ("error" in outcome) expect(typeof outcome.error).toBe("string");
  });

  it("rejects with a clear text when no transport was injected", async () => {
    await expect(invoke("proxy_request")).rejects.toBe(NO_TRANSPORT_TEXT);
  });
});

describe("invoke arguments", () => {
  const cycle: Record<string, unknown> = {};
  cycle.self = cycle;
  it.each([
    ["a function", { f: () => 1 }],
    ["a BigInt", { n: 10n }],
    ["a cycle", cycle],
  ])("%s rejects at once and never reaches the transport", async (_name, args) => {
    const transport = installTransport(JSON.stringify({ ok: true, value: null }));
    const rejection = await invoke("x", args).catch((e: unknown) => e);
    expect(typeof rejection).toBe("string");
    expect(rejection as string).toContain(UNSERIALISABLE_TEXT);
    expect(transport).not.toHaveBeenCalled();
  });

  it("sends lone surrogates as U+FFFD and names the command", async () => {
    const transport = installTransport(JSON.stringify({ ok: true, value: null }));
    await invoke("plugin:log|log", { message: "a\uD800b", pair: "\uD83D\uDE00" });
    const sent = JSON.parse(transport.mock.calls[0][0]);
    expect(sent).toEqual({ cmd: "plugin:log|log", args: { message: "a\uFFFDb", pair: "\uD83D\uDE00" } });
  });

  it.each([
    ["Uint8Array", new Uint8Array([1, 2, 255])],
    ["ArrayBuffer", new Uint8Array([1, 2, 255]).buffer],
  ])("sends a %s as a bytes payload", async (_name, bytes) => {
    const transport = installTransport(JSON.stringify({ ok: true, value: null }));
    await invoke("proxy_request", bytes);
    expect(JSON.parse(transport.mock.calls[0][0])).toEqual({ cmd: "proxy_request", bytes: "AQL/" });
  });
});
