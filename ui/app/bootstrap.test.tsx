import { act, screen, waitFor } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { initializeClerk } from "../host/clerk";
import { invoke } from "../host/invoke";
import { bootstrap, preloadSqlWasm, withTimeout } from "./bootstrap";

const mounted = vi.hoisted(() => ({ settingsProviders: 0, roots: [] as { unmount(): void }[] }));

// Keeps the roots the bootstrap creates, so each test can take its tree down again.
vi.mock("react-dom/client", async (original) => {
  const client = await original<typeof import("react-dom/client")>();
  return {
    ...client,
    createRoot: (...args: Parameters<typeof client.createRoot>) => {
      const root = client.createRoot(...args);
      mounted.roots.push(root);
      return root;
    },
  };
});

vi.mock("../host/invoke", () => ({ invoke: vi.fn(() => Promise.resolve()) }));
vi.mock("../host/clerk", () => ({ initializeClerk: vi.fn(), setClerkNavigate: vi.fn() }));
vi.mock("@clerk/react", () => import("./testing/clerkFake"));
vi.mock("./AppRoutes", () => ({ AppRoutes: () => <p>route table</p> }));
// The settings provider opens the database; counting its mounts shows whether that can happen.
vi.mock("../store", () => ({
  SettingsProvider: ({ children }: { children: ReactNode }) => {
    mounted.settingsProviders++;
    return children;
  },
}));

const nativeLines = () => vi.mocked(invoke).mock.calls.map(([, args]) => (args as { message: string }).message);
const wasm = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0]);
let preloaded: typeof globalThis.__sqlWasmBinary;

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

beforeEach(() => {
  preloaded = globalThis.__sqlWasmBinary;
  delete globalThis.__sqlWasmBinary;
  mounted.settingsProviders = 0;
  document.body.innerHTML = '<div id="root"></div>';
});

afterEach(() => {
  act(() => mounted.roots.splice(0).forEach((root) => root.unmount()));
  globalThis.__sqlWasmBinary = preloaded;
  vi.mocked(invoke).mockClear();
  vi.mocked(initializeClerk).mockReset();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
  vi.useRealTimers();
  document.body.innerHTML = "";
});

describe("withTimeout", () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });

  it("passes an outcome that arrives at 29,999 ms and leaves no timer", async () => {
    const work = deferred<string>();
    const wrapped = withTimeout(work.promise, 30000);
    vi.advanceTimersByTime(29999);
    work.resolve("ready");
    await expect(wrapped).resolves.toBe("ready");
    expect(vi.getTimerCount()).toBe(0);
  });

  it("passes the same rejection object", async () => {
    const failure = { reason: "x" };
    await expect(withTimeout(Promise.reject(failure), 30000)).rejects.toBe(failure);
    expect(vi.getTimerCount()).toBe(0);
  });

  it("rejects after the limit and ignores a later outcome", async () => {
    const unhandled = vi.fn();
    process.on("unhandledRejection", unhandled);
    const work = deferred<string>();
    const wrapped = withTimeout(work.promise, 30000);
    const outcome = wrapped.catch((error: unknown) => error);
    vi.advanceTimersByTime(30000);
    const error = (await outcome) as Error;
    expect(error).toBeInstanceOf(Error);
    expect(error.message).toBe("Clerk initialization timed out after 30 seconds");
    work.reject(new Error("late"));
    vi.useRealTimers();
    await new Promise((resolve) => setTimeout(resolve, 10));
    process.off("unhandledRejection", unhandled);
    expect(unhandled).not.toHaveBeenCalled();
  });

  it("names the limit in seconds", async () => {
    const wrapped = withTimeout(new Promise(() => {}), 1500).catch((error: Error) => error.message);
    vi.advanceTimersByTime(1500);
    expect(await wrapped).toBe("Clerk initialization timed out after 1.5 seconds");
  });
});

describe("preloadSqlWasm", () => {
  it("keeps the bytes of a successful answer", async () => {
    const fetch = vi.fn(() => Promise.resolve(new Response(wasm, { status: 200 })));
    vi.stubGlobal("fetch", fetch);
    await preloadSqlWasm();
    expect(fetch).toHaveBeenCalledWith("/sql-wasm.wasm");
    expect(globalThis.__sqlWasmBinary).toEqual(wasm);
  });

  it("leaves the bytes unset and writes nothing on 404", async () => {
    const warn = vi.spyOn(console, "warn");
    vi.stubGlobal("fetch", () => Promise.resolve(new Response("missing", { status: 404 })));
    await preloadSqlWasm();
    expect(globalThis.__sqlWasmBinary).toBeUndefined();
    expect(warn).not.toHaveBeenCalled();
  });

  it.each([
    ["the fetch throws", () => Promise.reject(new TypeError("offline"))],
    [
      "the body read throws",
      () => Promise.resolve({ ok: true, arrayBuffer: () => Promise.reject(new Error("cut")) } as unknown as Response),
    ],
  ])("warns once with [main] when %s, and never rejects", async (_, fetch) => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    vi.stubGlobal("fetch", fetch);
    await expect(preloadSqlWasm()).resolves.toBeUndefined();
    expect(globalThis.__sqlWasmBinary).toBeUndefined();
    expect(warn).toHaveBeenCalledTimes(1);
    expect(String(warn.mock.calls[0][0]).startsWith("[main]")).toBe(true);
  });
});

describe("bootstrap", () => {
  it("pre-loads first, then starts the sign-in bridge, shows the spinner and then the routes", async () => {
    const wasmAnswer = deferred<Response>();
    vi.stubGlobal("fetch", () => wasmAnswer.promise);
    const clerk = deferred<{ publishableKey: string }>();
    vi.mocked(initializeClerk).mockReturnValue(clerk.promise as never);
    const started = bootstrap();
    await Promise.resolve();
    expect(nativeLines()).toEqual(["[App] Bootstrap started"]);
    expect(initializeClerk).not.toHaveBeenCalled();
    wasmAnswer.resolve(new Response(wasm, { status: 200 }));
    await act(() => started);
    expect(initializeClerk).toHaveBeenCalledWith();
    expect(globalThis.__sqlWasmBinary).toEqual(wasm);
    expect(document.querySelector(".animate-spin")).not.toBeNull();
    await act(async () => clerk.resolve({ publishableKey: "pk_test_x" }));
    expect(await screen.findByText("route table")).toBeInTheDocument();
    expect(nativeLines()).toEqual(["[App] Bootstrap started", "[Clerk] Initialization succeeded"]);
    expect(mounted.settingsProviders).toBeGreaterThan(0);
  });

  it("shows the error screen for a failed initialisation and never mounts the settings", async () => {
    const consoleError = vi.spyOn(console, "error").mockImplementation(() => {});
    vi.stubGlobal("fetch", () => Promise.resolve(new Response("", { status: 404 })));
    vi.mocked(initializeClerk).mockRejectedValue(new Error("boom"));
    await act(() => bootstrap());
    expect(await screen.findByRole("heading", { name: "Calvorin could not start" })).toBeInTheDocument();
    expect(document.querySelector("pre")).toHaveTextContent(/^boom$/);
    expect(screen.getByRole("button", { name: "Reload app" })).toBeInTheDocument();
    const lines = nativeLines();
    expect(lines).toHaveLength(3);
    expect(lines[0]).toBe("[App] Bootstrap started");
    expect(lines[1]).toMatch(/^\[Clerk\] Initialization failed\nError: boom\n/);
    expect(lines[2]).toMatch(/^\[App\] Render failed\nError: boom\n[\s\S]*\nComponent stack:\n/);
    expect(consoleError.mock.calls).toEqual([[lines[2]]]);
    expect(mounted.settingsProviders).toBe(0);
  });

  it("a plain-text failure ends the native line with that text and leaves the message block empty", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    vi.stubGlobal("fetch", () => Promise.resolve(new Response("", { status: 404 })));
    vi.mocked(initializeClerk).mockRejectedValue("plain text");
    await act(() => bootstrap());
    await screen.findByRole("heading", { name: "Calvorin could not start" });
    expect(nativeLines()[1]).toBe("[Clerk] Initialization failed\nplain text");
    expect(document.querySelector("pre")).toBeEmptyDOMElement();
  });

  it("after the 30 s limit shows the timeout and a late success writes nothing", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    vi.stubGlobal("fetch", () => Promise.resolve(new Response("", { status: 404 })));
    const clerk = deferred<{ publishableKey: string }>();
    vi.mocked(initializeClerk).mockReturnValue(clerk.promise as never);
    await act(() => bootstrap());
    await act(async () => vi.advanceTimersByTime(30000));
    vi.useRealTimers();
    expect(await screen.findByText("Clerk initialization timed out after 30 seconds")).toBeInTheDocument();
    await act(async () => clerk.resolve({ publishableKey: "pk" }));
    const lines = nativeLines();
    expect(lines.map((line) => line.split("\n")[0])).toEqual([
      "[App] Bootstrap started",
      "[Clerk] Initialization failed",
      "[App] Render failed",
    ]);
    expect(lines[1]).toMatch(
      /^\[Clerk\] Initialization failed\nError: Clerk initialization timed out after 30 seconds\n/,
    );
  });

  it("without #root renders nothing but still writes the milestones", async () => {
    document.body.innerHTML = "";
    vi.stubGlobal("fetch", () => Promise.resolve(new Response("", { status: 404 })));
    vi.mocked(initializeClerk).mockResolvedValue({ publishableKey: "pk" } as never);
    await bootstrap();
    await waitFor(() => expect(nativeLines()).toEqual(["[App] Bootstrap started", "[Clerk] Initialization succeeded"]));
    expect(document.body.innerHTML).toBe("");
  });
});
