// The engine loads from the pre-loaded bytes, and the served copy in ui/public is the wasm of the
// installed sql.js (a wasm of another version does not instantiate with this glue).
import { readFileSync } from "node:fs";
import { resolve } from "node:path";
import { expect, it, vi } from "vitest";
import { loadSqlModule } from "./sqlEngine";

const servedCopy = new Uint8Array(readFileSync(resolve(import.meta.dirname, "../public/sql-wasm.wasm")));
const installed = new Uint8Array(
  readFileSync(resolve(import.meta.dirname, "../../node_modules/sql.js/dist/sql-wasm.wasm")),
);

it("the served wasm is byte for byte the installed package's", () => {
  expect(servedCopy.length).toBe(installed.length);
  expect(Buffer.compare(servedCopy, installed)).toBe(0);
});

it("opens with the pre-loaded served bytes and never fetches", async () => {
  globalThis.__sqlWasmBinary = servedCopy;
  const fetchStandIn = vi.fn(() => {
    throw new Error("no network in this test");
  });
  vi.stubGlobal("fetch", fetchStandIn);

  const engine = await loadSqlModule();
  const db = new engine.Database();
  expect(db.exec("SELECT sqlite_version()")[0].values[0][0]).toMatch(/^3\./);
  db.close();

  expect(await loadSqlModule()).toBe(engine);
  expect(fetchStandIn).not.toHaveBeenCalled();
  vi.unstubAllGlobals();
});
