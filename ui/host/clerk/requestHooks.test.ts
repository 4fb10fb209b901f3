import { beforeEach, describe, expect, it, vi } from "vitest";
import { createRequestHooks as createHooks } from "./requestHooks";

const invokeMock = vi.fn<(command: string, args?: Record<string, unknown>) => Promise<unknown>>();
const createRequestHooks = () => createHooks(invokeMock);

const request = () => ({
  url: new URL("https://clerk.terrix.test/v1/client?a=1"),
  headers: new Headers(),
  credentials: "include" as RequestCredentials,
});
const response = (authorization?: string) => ({ headers: new Headers(authorization ? { authorization } : {}) });

beforeEach(() => {
  invokeMock.mockReset();
});

describe("before-request hook", () => {
  it.each([
    ["a stored header", "client_token_1", "client_token_1"],
    ["no stored header", null, ""],
  ])("with %s: omits credentials, marks native once, sends the header", async (_name, stored, sent) => {
    invokeMock.mockResolvedValue(stored);
    const hooks = createRequestHooks();
    const first = request();
    const second = request();
    await hooks.beforeRequest(first);
    await hooks.beforeRequest(second);
    for (const r of [first, second]) {
      expect(r.credentials).toBe("omit");
      expect(r.url.searchParams.getAll("_is_native")).toEqual(["1"]);
      expect(r.headers.get("authorization")).toBe(sent);
    }
    expect(invokeMock).toHaveBeenCalledTimes(1);
    expect(invokeMock).toHaveBeenCalledWith("plugin:clerk|get_client_authorization_header");
  });

  it("sends an empty header when the store cannot be read, and asks again next time", async () => {
    invokeMock.mockRejectedValueOnce("store locked").mockResolvedValueOnce("client_token_2");
    const hooks = createRequestHooks();
    const first = request();
    await hooks.beforeRequest(first);
    expect(first.headers.get("authorization")).toBe("");
    const second = request();
    await hooks.beforeRequest(second);
    expect(second.headers.get("authorization")).toBe("client_token_2");
  });
});

describe("after-response hook", () => {
  it.each([
    [
      "a new header",
      "client_token_new",
      [["plugin:clerk|set_client_authorization_header", { header: "client_token_new" }]],
    ],
    ["the same header", "client_token_old", []],
    ["no header", undefined, []],
  ])("with %s", async (_name, answered, expectedCalls) => {
    invokeMock.mockResolvedValue("client_token_old");
    const hooks = createRequestHooks();
    await hooks.beforeRequest(request());
    invokeMock.mockClear();
    invokeMock.mockResolvedValue(null);
    await hooks.afterResponse(request(), response(answered));
    expect(invokeMock.mock.calls).toEqual(expectedCalls);
    const next = request();
    await hooks.beforeRequest(next);
    expect(next.headers.get("authorization")).toBe(answered ?? "client_token_old");
  });

  it("stores a changed header once and survives a failed store write without logging the header", async () => {
    invokeMock.mockResolvedValueOnce(null).mockRejectedValueOnce("secret store unavailable").mockResolvedValue(null);
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    const hooks = createRequestHooks();
    await hooks.beforeRequest(request());
    await expect(hooks.afterResponse(request(), response("client_token_x"))).resolves.toBeUndefined();
    await hooks.afterResponse(request(), response("client_token_x"));
    expect(invokeMock).toHaveBeenCalledTimes(2);
    expect(JSON.stringify(warn.mock.calls)).not.toContain("client_token_x");
    warn.mockRestore();
  });
});
