import { describe, expect, it, vi } from "vitest";

const seen = vi.hoisted(() => ({ hookAtBootstrap: undefined as unknown }));

vi.mock("./app/bootstrap", () => ({
  bootstrap: vi.fn(() => {
    seen.hookAtBootstrap = window.__internal_onBeforeRequest;
    return Promise.resolve();
  }),
}));

describe("entry script", () => {
  it("installs the request hook before starting the bootstrap once", async () => {
    const { bootstrap } = await import("./app/bootstrap");
    await import("./main");
    expect(bootstrap).toHaveBeenCalledTimes(1);
    expect(typeof seen.hookAtBootstrap).toBe("function");
    expect(seen.hookAtBootstrap).toBe(window.__internal_onBeforeRequest);
  });

  it("the hook replaces the headers with a copy whose Origin is empty and returns nothing", async () => {
    await import("./main");
    const original = new Headers({ a: "1" });
    const request: { headers?: HeadersInit } = { headers: original };
    expect(window.__internal_onBeforeRequest!(request)).toBeUndefined();
    const headers = request.headers as Headers;
    expect(headers).toBeInstanceOf(Headers);
    expect(headers).not.toBe(original);
    expect(headers.get("a")).toBe("1");
    expect(headers.get("origin")).toBe("");
    expect(original.has("origin")).toBe(false);
  });
});
