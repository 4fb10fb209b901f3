// Without pre-loaded bytes and with the fetch failing, the load fails for good in this window:
// every later open fails the same way and nothing loads a second time.
import { expect, it, vi } from "vitest";
import { getDatabase } from "./database";
import { loadSqlModule } from "./sqlEngine";
import { freshStore } from "./testing/store";

it("a failed engine load is kept and every open rejects with it", async () => {
  globalThis.__sqlWasmBinary = undefined;
  vi.stubGlobal(
    "fetch",
    vi.fn(() => Promise.reject(new TypeError("Load failed"))),
  );
  freshStore();

  const first = loadSqlModule();
  const failure = await first.catch((error: unknown) => error);
  expect(failure).toEqual(new TypeError("Load failed"));

  expect(loadSqlModule()).toBe(first);
  await expect(getDatabase()).rejects.toBe(failure);
  await expect(getDatabase()).rejects.toBe(failure);
  vi.unstubAllGlobals();
});
