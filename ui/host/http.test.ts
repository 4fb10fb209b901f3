import { beforeEach, describe, expect, it, vi } from "vitest";
import { fetch } from "./http";
import { invoke } from "./invoke";

vi.mock("./invoke", () => ({ invoke: vi.fn() }));

type Handler = (args: Record<string, unknown>) => unknown;

const encode = (text: string) => btoa(text);
const decode = (base64: string) => atob(base64);

// A scripted native side: each command answers from its handler; calls are recorded.
function nativeSide(handlers: Record<string, Handler>) {
  const calls: { command: string; args: Record<string, unknown> }[] = [];
  vi.mocked(invoke).mockImplementation(async (command: string, args?: unknown) => {
    calls.push({ command, args: args as Record<string, unknown> });
    const handler = handlers[command.replace("plugin:http|", "")];
    if (!handler) throw `${command}: not scripted`;
    return handler(args as Record<string, unknown>);
  });
  return { calls, commands: () => calls.map((call) => call.command.replace("plugin:http|", "")) };
}

const head = (status: number, headers: [string, string][] = []) => ({
  status,
  statusText: status === 200 ? "OK" : "",
  url: "https://clerk.terrix.test/v1/client",
  headers,
  rid: 7,
});

function chunks(...parts: string[]): Handler {
  let next = 0;
  return () => (next < parts.length ? { data: encode(parts[next++]), done: false } : { data: "", done: true });
}

beforeEach(() => {
  vi.mocked(invoke).mockReset();
});

describe("http fetch", () => {
  it('sends method, url, every header (Origin "" included) and the body as base64', async () => {
    const native = nativeSide({ fetch: () => 7, fetch_send: () => head(200), fetch_read_body: chunks() });
    const headers = new Headers({ Origin: "", authorization: "" });
    await fetch(new URL("https://clerk.terrix.test/v1/client?_is_native=1"), {
      method: "POST",
      headers,
      body: "a=1&b=ü",
      credentials: "include",
    });
    const open = native.calls[0].args;
    expect(open.method).toBe("POST");
    expect(open.url).toBe("https://clerk.terrix.test/v1/client?_is_native=1");
    expect(open.headers).toEqual(
      expect.arrayContaining([
        ["origin", ""],
        ["authorization", ""],
        ["content-type", "text/plain;charset=UTF-8"],
      ]),
    );
    expect(decode(open.body as string)).toBe("a=1&b=\xc3\xbc");
    expect(native.commands()).toEqual(["fetch", "fetch_send"]);
  });

  it.each([
    ["URLSearchParams", new URLSearchParams({ a: "1 2" }), "a=1+2", "application/x-www-form-urlencoded;charset=UTF-8"],
    ["Uint8Array", new Uint8Array([1, 2, 255]), "\x01\x02\xff", undefined],
    ["ArrayBuffer", new Uint8Array([9, 8]).buffer, "\x09\x08", undefined],
    ["a typed array view", new Uint8Array([0, 1, 2, 3]).subarray(1, 3), "\x01\x02", undefined],
    ["Blob", new Blob(["blob text"], { type: "text/x-blob" }), "blob text", "text/x-blob"],
  ])("turns a %s body into bytes", async (_kind, body, sent, type) => {
    const native = nativeSide({ fetch: () => 7, fetch_send: () => head(204), fetch_cancel_body: () => null });
    await fetch("https://clerk.terrix.test/", { method: "POST", body: body as BodyInit });
    const open = native.calls[0].args;
    expect(decode(open.body as string)).toBe(sent);
    const contentType = (open.headers as [string, string][]).find(([name]) => name === "content-type");
    expect(contentType?.[1]).toBe(type);
  });

  it("keeps a content type the caller set", async () => {
    const native = nativeSide({ fetch: () => 7, fetch_send: () => head(204), fetch_cancel_body: () => null });
    await fetch("https://clerk.terrix.test/", {
      method: "POST",
      headers: { "Content-Type": "application/x-www-form-urlencoded" },
      body: new URLSearchParams({ a: "1" }),
    });
    expect(native.calls[0].args.headers).toEqual([["content-type", "application/x-www-form-urlencoded"]]);
  });

  it("refuses a streamed body with a TypeError before any call", async () => {
    const native = nativeSide({});
    const stream = new ReadableStream({ start: (c) => c.close() });
    await expect(
      fetch("https://clerk.terrix.test/", { method: "POST", body: stream, duplex: "half" } as RequestInit),
    ).rejects.toBeInstanceOf(TypeError);
    expect(native.calls).toEqual([]);
  });

  it("takes method, headers and body from a Request", async () => {
    const native = nativeSide({ fetch: () => 7, fetch_send: () => head(204), fetch_cancel_body: () => null });
    await fetch(new Request("https://clerk.terrix.test/x", { method: "PUT", headers: { "x-a": "1" }, body: "r" }));
    const open = native.calls[0].args;
    expect(open.method).toBe("PUT");
    expect(open.url).toBe("https://clerk.terrix.test/x");
    expect(open.headers).toEqual(expect.arrayContaining([["x-a", "1"]]));
    expect(decode(open.body as string)).toBe("r");
  });

  it("answers a 204 with a null body and releases the transfer", async () => {
    const native = nativeSide({ fetch: () => 7, fetch_send: () => head(204), fetch_cancel_body: () => null });
    const response = await fetch("https://clerk.terrix.test/");
    expect(response.status).toBe(204);
    expect(response.body).toBeNull();
    expect(native.commands()).toContain("fetch_cancel_body");
  });

  it("streams a 200 body chunk by chunk, with the head's status and headers", async () => {
    const native = nativeSide({
      fetch: () => 7,
      fetch_send: () =>
        head(200, [
          ["content-type", "application/json"],
          ["authorization", "next-header"],
        ]),
      fetch_read_body: chunks('{"a":', "1}"),
    });
    const response = await fetch("https://clerk.terrix.test/v1/client");
    expect(response.ok).toBe(true);
    expect(response.statusText).toBe("OK");
    expect(response.url).toBe("https://clerk.terrix.test/v1/client");
    expect(response.headers.get("authorization")).toBe("next-header");
    expect(await response.json()).toEqual({ a: 1 });
    expect(native.commands().filter((c) => c === "fetch_read_body")).toHaveLength(3);
    expect(native.calls.every((call) => call.command !== "plugin:http|fetch_read_body" || call.args.rid === 7)).toBe(
      true,
    );
  });

  it("rejects at once with an AbortError when the signal was aborted before", async () => {
    const native = nativeSide({});
    const controller = new AbortController();
    controller.abort();
    const failure = await fetch("https://clerk.terrix.test/", { signal: controller.signal }).catch((e: unknown) => e);
    expect(failure).toBeInstanceOf(DOMException);
    expect((failure as DOMException).name).toBe("AbortError");
    expect(native.calls).toEqual([]);
  });

  it("cancels the request when aborted while waiting for the head", async () => {
    const controller = new AbortController();
    let rejectSend: (reason: string) => void = () => {};
    const native = nativeSide({
      fetch: () => 7,
      fetch_send: () => new Promise((_, reject) => (rejectSend = reject)),
      fetch_cancel: () => {
        rejectSend("http: the request was aborted");
        return null;
      },
    });
    const pending = fetch("https://clerk.terrix.test/", { signal: controller.signal });
    await vi.waitFor(() => expect(native.commands()).toContain("fetch_send"));
    controller.abort();
    const failure = await pending.catch((e: unknown) => e);
    expect((failure as DOMException).name).toBe("AbortError");
    expect(native.calls.find((c) => c.command === "plugin:http|fetch_cancel")?.args).toEqual({ rid: 7 });
  });

  it("drops a head that arrives after the abort", async () => {
    const controller = new AbortController();
    const native = nativeSide({
      fetch: () => 7,
      fetch_send: () => {
        controller.abort();
        return head(200);
      },
      fetch_cancel: () => null,
      fetch_cancel_body: () => null,
    });
    const failure = await fetch("https://clerk.terrix.test/", { signal: controller.signal }).catch((e: unknown) => e);
    expect((failure as DOMException).name).toBe("AbortError");
    expect(native.commands()).toContain("fetch_cancel_body");
  });

  it("drops the body when aborted after the head", async () => {
    const controller = new AbortController();
    const native = nativeSide({
      fetch: () => 7,
      fetch_send: () => head(200),
      fetch_read_body: () => new Promise(() => {}),
      fetch_cancel_body: () => null,
    });
    const response = await fetch("https://clerk.terrix.test/", { signal: controller.signal });
    const text = response.text();
    controller.abort();
    const failure = await text.catch((e: unknown) => e);
    expect((failure as DOMException).name).toBe("AbortError");
    expect(native.calls.find((c) => c.command === "plugin:http|fetch_cancel_body")?.args).toEqual({ rid: 7 });
  });

  it.each([
    [
      "a scope refusal at open",
      { fetch: (): unknown => Promise.reject("http: https://example.invalid is outside the allowed scope") },
    ],
    [
      "a network failure at send",
      {
        fetch: (): unknown => 7,
        fetch_send: (): unknown => Promise.reject("http: network error: Could not resolve host"),
      },
    ],
  ] as [string, Record<string, Handler>][])(
    "rejects %s with a TypeError carrying the native text",
    async (_case, handlers) => {
      nativeSide(handlers);
      const failure = await fetch("https://example.invalid/").catch((e: unknown) => e);
      expect(failure).toBeInstanceOf(TypeError);
      expect((failure as TypeError).message).toMatch(/^http: (https:\/\/example.invalid is outside|network error)/);
    },
  );

  it("errors the body stream with a TypeError when a read fails", async () => {
    nativeSide({
      fetch: () => 7,
      fetch_send: () => head(200),
      fetch_read_body: () => Promise.reject("http: network error: reset"),
    });
    const response = await fetch("https://clerk.terrix.test/");
    await expect(response.text()).rejects.toThrow(TypeError);
  });

  it("rejects a status outside 200 to 599 and releases the transfer", async () => {
    const native = nativeSide({ fetch: () => 7, fetch_send: () => head(101), fetch_cancel_body: () => null });
    await expect(fetch("https://clerk.terrix.test/")).rejects.toBeInstanceOf(TypeError);
    expect(native.commands()).toContain("fetch_cancel_body");
  });
});
