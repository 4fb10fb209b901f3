import { afterEach, describe, expect, it, vi } from "vitest";
import { SERVICE_REQUEST_TIMEOUT_MS, createServiceFetch } from "./serviceFetch";

type Fetch = (input: RequestInfo | URL, init?: RequestInit) => Promise<Response>;

const ORIGIN = "https://clerk.terrix.test";

function setup(native: Fetch = async () => new Response('{"response":null}', { status: 200 })) {
  const nativeFetch = vi.fn<Fetch>(native);
  const pageFetch = vi.fn<Fetch>(async () => new Response("page"));
  return { nativeFetch, pageFetch, fetch: createServiceFetch({ serviceOrigin: ORIGIN, nativeFetch, pageFetch }) };
}

afterEach(() => {
  vi.useRealTimers();
});

describe("routing", () => {
  it("sends a frontend-API request to the native fetch with the SDK's own method, headers and body", async () => {
    const { fetch, nativeFetch, pageFetch } = setup();
    const url = new URL(`${ORIGIN}/v1/client/sign_ins?_is_native=1`);
    const headers = new Headers({ origin: "", authorization: "" });
    await fetch(url, { method: "POST", headers, body: "identifier=bob", credentials: "omit" });
    expect(pageFetch).not.toHaveBeenCalled();
    const [input, init] = nativeFetch.mock.calls[0];
    expect(input).toBe(url);
    expect(init?.method).toBe("POST");
    expect(init?.headers).toBe(headers);
    expect([...(init?.headers as Headers).entries()]).toContainEqual(["origin", ""]);
    expect(init?.body).toBe("identifier=bob");
  });

  it.each([
    ["an app file", "/sql-wasm.wasm"],
    ["another host", "https://backend.terrix.test/posts"],
    ["the service host on another port", "https://clerk.terrix.test:8443/v1/client"],
  ])("leaves %s to the page's fetch", async (_name, input) => {
    const { fetch, nativeFetch, pageFetch } = setup();
    const init = { method: "GET" };
    await expect(fetch(input, init).then((r) => r.text())).resolves.toBe("page");
    expect(pageFetch).toHaveBeenCalledWith(input, init);
    expect(nativeFetch).not.toHaveBeenCalled();
  });

  it.each([204, 205, 304])("keeps a bodiless %i answer readable", async (status) => {
    const { fetch } = setup(async () => new Response(null, { status, headers: { authorization: "t" } }));
    const response = await fetch(`${ORIGIN}/v1/client`);
    expect(response.status).toBe(status);
    expect(response.headers.get("authorization")).toBe("t");
  });
});

describe("time limit", () => {
  it("aborts a request that never answers at the limit with a TypeError", async () => {
    vi.useFakeTimers();
    let signal: AbortSignal | undefined;
    const { fetch } = setup((_input, init) => {
      signal = init?.signal ?? undefined;
      return new Promise(() => {});
    });
    const outcome = fetch(`${ORIGIN}/v1/client`, { method: "GET" });
    const settled = vi.fn();
    outcome.then(settled, settled);
    await vi.advanceTimersByTimeAsync(SERVICE_REQUEST_TIMEOUT_MS - 1);
    expect(settled).not.toHaveBeenCalled();
    expect(signal?.aborted).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    await expect(outcome).rejects.toBeInstanceOf(TypeError);
    expect(signal?.aborted).toBe(true);
  });

  it("counts a body that stalls after the head", async () => {
    vi.useFakeTimers();
    const stalledBody = new ReadableStream({ start() {} });
    const { fetch } = setup(async () => new Response(stalledBody, { status: 200 }));
    const outcome = fetch(`${ORIGIN}/v1/environment`);
    outcome.catch(() => {});
    await vi.advanceTimersByTimeAsync(SERVICE_REQUEST_TIMEOUT_MS);
    await expect(outcome).rejects.toThrow(/sign-in service/);
  });

  it("clears the timer once the answer has been read", async () => {
    vi.useFakeTimers();
    const { fetch } = setup();
    const response = await fetch(`${ORIGIN}/v1/environment`);
    await expect(response.json()).resolves.toEqual({ response: null });
    expect(vi.getTimerCount()).toBe(0);
  });

  it("passes an abort of the SDK's own signal down", async () => {
    let signal: AbortSignal | undefined;
    const { fetch } = setup((_input, init) => {
      signal = init?.signal ?? undefined;
      return new Promise((_resolve, reject) => signal?.addEventListener("abort", () => reject(signal?.reason)));
    });
    const controller = new AbortController();
    const outcome = fetch(`${ORIGIN}/v1/client`, { signal: controller.signal });
    controller.abort(new DOMException("stop", "AbortError"));
    await expect(outcome).rejects.toThrow("stop");
    expect(signal?.aborted).toBe(true);
  });
});
