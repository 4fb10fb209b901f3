// The accessor every part of the store goes through: opens the database on first use (read the
// stored image, or start over from an unreadable one; migrate) and shares that one open among callers.
import { decodeImage } from "./imageCodec";
import { readStoredImage } from "./imageStorage";
import { LocalDatabase } from "./localDatabase";
import { migrate } from "./migrations";
import { loadSqlModule } from "./sqlEngine";
import { startOver } from "./startOver";

let handle: LocalDatabase | null = null;
let opening: Promise<LocalDatabase> | null = null;

async function openDatabase(): Promise<LocalDatabase> {
  const engine = await loadSqlModule();
  const stored = readStoredImage();
  const image = stored ? decodeImage(stored) : null;
  if (stored && !image) return startOver(engine, stored);
  const db = new LocalDatabase(engine, image);
  // Reading the version first makes a non-database image fail with the engine's own message
  // before anything is saved over it.
  await migrate(db);
  return db;
}

export function getDatabase(): Promise<LocalDatabase> {
  if (handle) return Promise.resolve(handle);
  opening ??= openDatabase().then(
    (db) => {
      handle = db;
      opening = null;
      return db;
    },
    (error: unknown) => {
      opening = null;
      throw error;
    },
  );
  return opening;
}

// Test seam: forget the handle so that the next getDatabase opens from storage again.
export function resetDatabaseForTests(): void {
  handle = null;
  opening = null;
}
