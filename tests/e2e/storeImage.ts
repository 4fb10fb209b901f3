// The practice database as the page keeps it under "terrix-desktop-db": read back from the page
// and opened here with sql.js, or built here with the store's own code and written into the page.
import { readFileSync } from "node:fs";
import { resolve } from "node:path";
import type { Database } from "sql.js";
import { DB_STORAGE_KEY, saveSession, saveSetting, type SessionResult } from "../../ui/store";
import { decodeImage } from "../../ui/store/imageCodec";
import { loadSqlModule } from "../../ui/store/sqlEngine";
import { freshStore } from "../../ui/store/testing/store";
import type { WebDriverSession } from "./webdriver";

globalThis.__sqlWasmBinary ??= new Uint8Array(
  readFileSync(resolve(import.meta.dirname, "../../node_modules/sql.js/dist/sql-wasm.wasm")),
);

export function pageImage(session: WebDriverSession): Promise<string | null> {
  return session.execute<string | null>("return localStorage.getItem(arguments[0]);", [DB_STORAGE_KEY]);
}

// Replaces the stored image; the caller reloads the page at once, before the open database
// of the old page can write over it.
export async function writePageImage(session: WebDriverSession, text: string): Promise<void> {
  await session.execute("localStorage.setItem(arguments[0], arguments[1]);", [DB_STORAGE_KEY, text]);
}

export async function openImage(text: string | null): Promise<Database> {
  const bytes = text ? decodeImage(text) : null;
  if (!bytes) throw new Error("the page holds no readable practice database");
  const engine = await loadSqlModule();
  return new engine.Database(bytes);
}

// Rows of one query over the page's stored image, as objects keyed by column.
export async function storedRows(session: WebDriverSession, sql: string): Promise<Record<string, unknown>[]> {
  const db = await openImage(await pageImage(session));
  try {
    const [result] = db.exec(sql);
    if (!result) return [];
    return result.values.map((row) => Object.fromEntries(result.columns.map((column, i) => [column, row[i]])));
  } finally {
    db.close();
  }
}

// The stored text of a new database holding these sessions, saved in order by the store itself,
// with the home page's onboarding marked done so that nothing covers the page under test.
export async function buildHistoryImage(sessions: SessionResult[]): Promise<string> {
  const storage = freshStore();
  await saveSetting("onboarding_completed", true);
  for (const session of sessions) await saveSession(session);
  const text = storage.getItem(DB_STORAGE_KEY);
  if (!text) throw new Error("the store saved no image");
  return text;
}
