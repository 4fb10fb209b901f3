// Loads the SQLite engine (sql.js) once per window. The wasm bytes come from the bootstrap's
// pre-load in `__sqlWasmBinary`; without them they are fetched from "/sql-wasm.wasm".
// A failed load is kept, so every later open fails the same way until the page reloads.
import initSqlJs, { type SqlJsStatic } from "sql.js";

declare global {
  var __sqlWasmBinary: Uint8Array | ArrayBuffer | undefined;
}

export const SQL_WASM_PATH = "/sql-wasm.wasm";

let engine: Promise<SqlJsStatic> | null = null;

async function wasmBytes(): Promise<Uint8Array | ArrayBuffer> {
  const preloaded = globalThis.__sqlWasmBinary;
  if (preloaded) return preloaded;
  const response = await fetch(SQL_WASM_PATH);
  if (!response.ok) throw new Error(`Failed to load ${SQL_WASM_PATH}: HTTP ${response.status}`);
  return response.arrayBuffer();
}

export function loadSqlModule(): Promise<SqlJsStatic> {
  engine ??= wasmBytes().then((wasmBinary) =>
    initSqlJs({
      wasmBinary: wasmBinary as ArrayBuffer,
      // Asked even with the bytes given; the browser build asks for "sql-wasm-browser.wasm".
      locateFile: () => SQL_WASM_PATH,
    }),
  );
  return engine;
}
