// A new database in place of a stored value that cannot be read. The value is kept whole under
// UNREADABLE_KEY for whoever wants to recover it, or not at all: it is set aside before the new
// database is stored, so that it is never held nowhere, and it gives up its room when the new
// database needs it. One line, on the console and in the native log, says which happened.
import type { SqlJsStatic } from "sql.js";
import {
  isQuotaExceeded,
  PersistError,
  removeSetAside,
  removeStoredImage,
  UNREADABLE_KEY,
  writeSetAside,
  writeStoredImage,
} from "./imageStorage";
import { LocalDatabase, reportSetAsideRemoved } from "./localDatabase";
import { migrate } from "./migrations";
import { warnStore } from "./storeLog";

export async function startOver(engine: SqlJsStatic, unreadable: string): Promise<LocalDatabase> {
  let kept = setAside(unreadable);
  let opening = true;
  // During the open a removal of the copy is the open's own news, told by its one line.
  const db = new LocalDatabase(engine, null, (length) => {
    if (opening) kept = false;
    else reportSetAsideRemoved(length);
  });
  try {
    await migrate(db);
  } catch (error) {
    if (!kept) putBack(unreadable);
    throw error;
  }
  opening = false;
  warnStore(`The stored practice database could not be read; ${kept ? KEPT : DISCARDED}`);
  return db;
}

const KEPT = `it was kept under "${UNREADABLE_KEY}" and a new database was started.`;
const DISCARDED =
  "there was no room to keep it beside a new database, so it was discarded and a new database was started.";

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

// After a failed open the value goes back where it was, so the next start finds it again. Should
// even that be refused, the open's own failure is still what the caller must see.
function putBack(text: string): void {
  try {
    writeStoredImage(text);
  } catch {
    // Nothing else can hold it.
  }
}
