import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { invoke } from "../host/invoke";
import { ApiError, apiRequest, setUnauthorizedHandler } from "./client";

vi.mock("../host/invoke", () => ({ invoke: vi.fn() }));
const config = vi.hoisted(() => ({ base: "https://api.b.test" }));
vi.mock("../app/config", () => ({
  get BACKEND_URL() {
    return config.base;
  },
}));

const invokeMock = vi.mocked(invoke);
const answer = (status: number, body: string) => invokeMock.mockResolvedValueOnce({ status, headers: {}, body });
let logs: { log: ReturnType<typeof vi.spyOn>; warn: ReturnType<typeof vi.spyOn>; error: ReturnType<typeof vi.spyOn> };

beforeEach(() => {
  config.base = "https://api.b.test";
  invokeMock.mockReset();
  logs = {
    log: vi.spyOn(console, "log").mockImplementation(() => {}),
    warn: vi.spyOn(console, "warn").mockImplementation(() => {}),
    error: vi.spyOn(console, "error").mockImplementation(() => {}),
  };
});
afterEach(() => vi.restoreAllMocks());

const sent = () => (invokeMock.mock.calls[0][1] as { request: Record<string, unknown> }).request;
const caught = (promise: Promise<unknown>) =>
  promise.then(
    () => {
      throw new Error("resolved");
    },
    (e: unknown) => e,
  );

describe("apiRequest answers", () => {
  it.each([
    [200, '{"a":1}', { a: 1 }],
    [200, "", undefined],
    [204, "x", undefined],
  ])("status %i with body %j answers %j", async (status, body, expected) => {
    answer(status, body);
    expect(await apiRequest("/x")).toEqual(expected);
  });

  it("lets a JSON syntax error of a success body out as it is", async () => {
    answer(200, "not json");
    const error = await caught(apiRequest("/x"));
    expect(error).toBeInstanceOf(SyntaxError);
    expect(error).not.toBeInstanceOf(ApiError);
  });
});

describe("apiRequest error answers", () => {
  it.each([
    [500, '{"detail":"x"}', "x (500)"],
    [500, '{"message":"y"}', "y (500)"],
    [500, '{"detail":"x","message":"y"}', "x (500)"],
    [500, '{"detail":null,"message":"y"}', "y (500)"],
    [400, '{"detail":0}', "0 (400)"],
    [400, '{"detail":""}', " (400)"],
    [502, "Bad gateway", "Bad gateway (502)"],
    [503, "", "Request failed (503) (503)"],
    [422, '{"detail":[{"loc":["body","title"],"msg":"Field required"}]}', "[object Object] (422)"],
    [500, "null", "null (500)"],
    [500, "[1,2]", "[1,2] (500)"],
    [500, '"str"', '"str" (500)'],
  ])("status %i with body %j throws %j", async (status, body, message) => {
    answer(status, body);
    const error = await caught(apiRequest("/x"));
    expect(error).toBeInstanceOf(ApiError);
    expect(error).toBeInstanceOf(Error);
    expect(error).toMatchObject({ name: "ApiError", message, status });
  });
});

describe("apiRequest request shape", () => {
  it.each([
    ["no body", {}, { Accept: "application/json" }, null],
    [
      "a body",
      { body: { b: 2, a: 1 } },
      { Accept: "application/json", "Content-Type": "application/json" },
      '{"b":2,"a":1}',
    ],
    ["a null body", { body: null }, { Accept: "application/json", "Content-Type": "application/json" }, "null"],
    ["an undefined body", { body: undefined }, { Accept: "application/json" }, null],
    ["a token", { getToken: async () => "t" }, { Accept: "application/json", Authorization: "Bearer t" }, null],
  ])("with %s", async (_, options, headers, body) => {
    answer(200, "");
    await apiRequest("/p?q=1", { method: "patch", ...options });
    expect(invokeMock).toHaveBeenCalledWith("proxy_request", {
      request: { url: "https://api.b.test/p?q=1", method: "patch", headers, body },
    });
    expect(Object.keys(sent())).toEqual(["url", "method", "headers", "body"]);
  });

  it.each([[""], [null]])("with the token %j sends no Authorization and warns", async (token) => {
    answer(200, "");
    await apiRequest("/x", { getToken: async () => token });
    expect(sent().headers).toEqual({ Accept: "application/json" });
    expect(logs.warn).toHaveBeenCalledWith("[API] No auth token available");
  });

  it("lets a failing token getter out unchanged, before any call", async () => {
    const failure = new Error("no session");
    config.base = "not a url";
    expect(await caught(apiRequest("/x", { getToken: () => Promise.reject(failure) }))).toBe(failure);
    expect(invokeMock).not.toHaveBeenCalled();
  });
});

describe("apiRequest on 401", () => {
  it("warns nothing when no handler was ever set", async () => {
    vi.resetModules();
    const fresh = await import("./client");
    answer(401, "");
    expect(await caught(fresh.apiRequest("/x", { getToken: async () => "t" }))).toMatchObject({ status: 401 });
    expect(logs.warn).not.toHaveBeenCalled();
  });

  it("runs the handler once, before the throw, for an authorised request", async () => {
    const order: string[] = [];
    setUnauthorizedHandler(() => order.push("handler"));
    answer(401, '{"detail":"Invalid token"}');
    const error = await caught(
      apiRequest("/admin/x", { getToken: async () => "" }).finally(() => order.push("settled")),
    );
    expect(error).toMatchObject({ status: 401, message: "Invalid token (401)" });
    expect(order).toEqual(["handler", "settled"]);
    expect(logs.warn).toHaveBeenCalledWith("[API] Session expired, triggering sign-out");
  });

  it("does not run the handler for a request without a token getter", async () => {
    const handler = vi.fn();
    setUnauthorizedHandler(handler);
    answer(401, "");
    await caught(apiRequest("/posts"));
    expect(handler).not.toHaveBeenCalled();
  });

  it("still throws when the handler never settles, and only the latest handler runs", async () => {
    const first = vi.fn();
    const second = vi.fn(() => new Promise(() => {}));
    setUnauthorizedHandler(first);
    setUnauthorizedHandler(second);
    answer(401, "");
    expect(await caught(apiRequest("/x", { getToken: async () => "t" }))).toMatchObject({ status: 401 });
    expect([first.mock.calls.length, second.mock.calls.length]).toEqual([0, 1]);
  });

  it.each([
    [
      "throws at once",
      () => {
        throw new Error("sign-out broke");
      },
    ],
    ["rejects", () => Promise.reject(new Error("sign-out broke"))],
  ])("gives the caller the ApiError when the handler %s, and logs the handler's failure", async (_, handler) => {
    const unhandled = vi.fn();
    process.on("unhandledRejection", unhandled);
    try {
      setUnauthorizedHandler(handler);
      answer(401, '{"detail":"Invalid token"}');
      const error = await caught(apiRequest("/admin/x", { getToken: async () => "t" }));
      expect(error).toBeInstanceOf(ApiError);
      expect(error).toMatchObject({ status: 401, message: "Invalid token (401)" });
      await new Promise((resolve) => setTimeout(resolve, 0));
      expect(logs.error).toHaveBeenCalledWith("[API] Unauthorized handler failed: sign-out broke");
      expect(unhandled).not.toHaveBeenCalled();
    } finally {
      process.off("unhandledRejection", unhandled);
    }
  });
});

describe("apiRequest command failures and base URL", () => {
  it.each([
    [
      "Request URL is outside the configured backend origin",
      "Unable to reach backend: Request URL is outside the configured backend origin",
    ],
    [new Error("x"), "Unable to reach backend: x"],
  ])("rejection %j becomes an ApiError with status 0", async (rejection, message) => {
    invokeMock.mockRejectedValueOnce(rejection);
    expect(await caught(apiRequest("/x"))).toMatchObject({ name: "ApiError", message, status: 0 });
    expect(logs.error).toHaveBeenCalledWith(`[API] ${message}`);
  });

  it.each([
    ["https://api.b.test/", "https://api.b.test/posts"],
    ["https://api.b.test//", "https://api.b.test//posts"],
  ])("base %j gives %j", async (base, url) => {
    config.base = base;
    answer(200, "");
    await apiRequest("/posts");
    expect(sent().url).toBe(url);
  });

  it.each([["not a url"], ["/relative"]])("base %j is refused without a call", async (base) => {
    config.base = base;
    expect(await caught(apiRequest("/posts"))).toMatchObject({
      message: "VITE_BACKEND_URL must be an absolute URL.",
      status: 0,
    });
    expect(invokeMock).not.toHaveBeenCalled();
  });
});

describe("apiRequest logs", () => {
  it("writes method, URL and status but never the token or the body", async () => {
    answer(200, "{}");
    await apiRequest("/a", { method: "POST", body: { secret: "body-secret" }, getToken: async () => "token-secret" });
    answer(500, '{"detail":"boom"}');
    await caught(
      apiRequest("/b", { method: "DELETE", body: { secret: "body-secret" }, getToken: async () => "token-secret" }),
    );
    expect(logs.log.mock.calls).toEqual([
      ["[API] POST https://api.b.test/a"],
      ["[API] POST https://api.b.test/a \u2192 200"],
      ["[API] DELETE https://api.b.test/b"],
      ["[API] DELETE https://api.b.test/b \u2192 500"],
    ]);
    expect(logs.error.mock.calls).toEqual([["[API] DELETE https://api.b.test/b \u2192 ERROR: boom (500)"]]);
    const everything = JSON.stringify([logs.log.mock.calls, logs.warn.mock.calls, logs.error.mock.calls]);
    expect(everything).not.toMatch(/secret/);
  });
});
