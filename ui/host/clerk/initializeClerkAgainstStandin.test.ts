// The SDK started by the bridge script against the sign-in stand-in, over the command
// double: loading, the request marks, and an unreachable service.
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { createNativeDouble } from "../testing/nativeDouble";
import { startSignInStandin, type RecordedRequest, type RunningStandin } from "../testing/signInStandin";
import { initializeClerk } from "./initializeClerk";

const bridge = vi.hoisted(() => ({
  invoke: (async () => undefined) as (command: string, args?: Record<string, unknown>) => Promise<unknown>,
}));
vi.mock("../invoke", () => ({
  invoke: (command: string, args?: Record<string, unknown>) => bridge.invoke(command, args),
}));

let standin: RunningStandin;
const pageFetch = globalThis.fetch;

beforeAll(async () => {
  standin = await startSignInStandin();
});

afterAll(() => standin?.close());

afterEach(() => {
  globalThis.fetch = pageFetch;
  vi.restoreAllMocks();
});

describe("initializeClerk against the stand-in", { timeout: 60_000 }, () => {
  it("loads as a native client: marked, without cookies, with an empty client header first", async () => {
    await standin.control("reset", {});
    bridge.invoke = createNativeDouble({
      port: standin.port,
      ca: standin.ca,
      publishableKey: standin.publishableKey,
    }).invoke;
    const clerk = await initializeClerk();
    expect(clerk.loaded).toBe(true);
    expect(clerk.publishableKey).toBe(standin.publishableKey);
    const requests = await standin.control<RecordedRequest[]>("requests");
    expect(requests.map((r) => `${r.method} ${r.path}`).sort()).toEqual(["GET /v1/client", "GET /v1/environment"]);
    for (const request of requests) {
      expect(request.query._is_native).toBe("1");
      expect(request.authorization).toBe("");
      expect(request.cookiePresent).toBe(false);
    }
  });

  it("sends a stored client header from the start", async () => {
    await standin.control("reset", {});
    bridge.invoke = createNativeDouble({
      port: standin.port,
      ca: standin.ca,
      publishableKey: standin.publishableKey,
      storedHeader: "client_token_kept",
    }).invoke;
    await initializeClerk();
    const requests = await standin.control<RecordedRequest[]>("requests");
    expect(requests.map((r) => r.authorization)).toEqual(["client_token_kept", "client_token_kept"]);
  });

  it("rejects with the SDK's network error when the service cannot be reached", async () => {
    const closed = await startSignInStandin();
    await closed.close();
    vi.spyOn(console, "error").mockImplementation(() => {});
    bridge.invoke = createNativeDouble({
      port: closed.port,
      ca: closed.ca,
      publishableKey: closed.publishableKey,
    }).invoke;
    const started = Date.now();
    await expect(initializeClerk()).rejects.toThrow(/ClerkJS: Network error at "https:\/\/clerk\.terrix\.test\/v1\//);
    expect(Date.now() - started).toBeLessThan(10_000);
  });

  it.each([
    ["an answer without a key", async () => ({}), "The sign-in bridge answered without a publishable key"],
    [
      "a rejected initialise",
      async () => Promise.reject("clerk: the publishable key is not valid"),
      "clerk: the publishable key is not valid",
    ],
  ])("rejects with a clear Error on %s", async (_name, initialize, message) => {
    bridge.invoke = vi.fn(initialize);
    const outcome = initializeClerk();
    await expect(outcome).rejects.toBeInstanceOf(Error);
    await expect(outcome).rejects.toThrow(message);
  });
});
