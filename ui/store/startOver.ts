// A new database in place of a stored value that cannot be read. The value is kept under
// UNREADABLE_KEY for whoever wants to recover it, but never at the cost of the new database: when
// both do not fit, the new database is stored first and then as much of the value's beginning as
// still fits beside it. One line, on the console and in the native log, says what was kept.
import type { SqlJsStatic } from "sql.js";
import { consoleLogger } from "../host/consoleLog";
import { warn as nativeWarn } from "../host/log";
import {
  isQuotaExceeded,
  PersistError,
  removeSetAside,
  removeStoredImage,
  UNREADABLE_KEY,
  writeSetAside,
  writeStoredImage,
} from "./imageStorage";
import { LocalDatabase } from "./localDatabase";
import { migrate } from "./migrations";

const log = consoleLogger("[Store]");

export async function startOver(engine: SqlJsStatic, unreadable: string): Promise<LocalDatabase> {
  let keptWhole = setAside(unreadable);
  let db: LocalDatabase;
  try {
    db = await newDatabase(engine);
  } catch (error) {
    if (!keptWhole || !isStorageFull(error)) {
      if (!keptWhole) putBack(unreadable);
      throw error;
    }
    // The copy leaves no room for the new database: the database comes first.
    removeSetAside();
    keptWhole = false;
    try {
      db = await newDatabase(engine);
    } catch (again) {
      putBack(unreadable);
      throw again;
    }
  }
  report(keptWhole ? unreadable.length : keepLongestPrefix(unreadable), unreadable.length);
  return db;
}

async function newDatabase(engine: SqlJsStatic): Promise<LocalDatabase> {
  const db = new LocalDatabase(engine, null);
  await migrate(db);
  return db;
}

const isStorageFull = (error: unknown) => error instanceof PersistError && error.storageFull;

// Copies the value to the set-aside key, or moves it there when two copies do not fit, and takes
// it off the main key. False when even the move did not fit: the value is then held only here.
function setAside(text: string): boolean {
  let kept = true;
  try {
    writeSetAside(text);
  } catch (error) {
    if (!isQuotaExceeded(error)) throw new PersistError(error);
    removeStoredImage();
    try {
      writeSetAside(text);
    } catch (again) {
      if (!isQuotaExceeded(again)) {
        putBack(text);
        throw new PersistError(again);
      }
      // The newer value replaces an older one even when it cannot be kept itself.
      removeSetAside();
      kept = false;
    }
  }
  removeStoredImage();
  return kept;
}

// Only after the whole value is known not to fit. Storage gives no free-space figure, so the
// longest prefix is found by trying: a prefix of length `fits` is stored, one of `tooLong` is not.
function keepLongestPrefix(text: string): number {
  let fits = 0;
  let tooLong = text.length;
  while (tooLong - fits > 1) {
    const length = fits + Math.floor((tooLong - fits) / 2);
    try {
      writeSetAside(text.slice(0, length));
      fits = length;
    } catch (error) {
      if (!isQuotaExceeded(error)) break;
      tooLong = length;
    }
  }
  return fits;
}

// After a failed open the value goes back where it was, so the next start finds it again. Should
// even that be refused, the open's own failure is still what the caller must see.
function putBack(text: string): void {
  try {
    writeStoredImage(text);
  } catch {
    // Nothing else can hold it.
  }
}

function report(kept: number, length: number): void {
  const line = log.error(`The stored practice database could not be read; ${keptText(kept, length)}`);
  // The console line carries the same text when the native log cannot be reached.
  nativeWarn(line).catch(() => {});
}

function keptText(kept: number, length: number): string {
  if (kept === length) return `it was kept under "${UNREADABLE_KEY}" and a new database was started.`;
  if (kept === 0)
    return "there was no room to keep it beside a new database, so it was discarded and a new database was started.";
  return `a new database was started, and the first ${kept} of its ${length} characters, all that fit beside it, were kept under "${UNREADABLE_KEY}".`;
}
