// Opening the stored image: decoding, validation, set-aside (near the quota: startOver.test.ts),
// migrations from every version, and the shared open.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { invoke } from "../host/invoke";
import { getDatabase } from "./database";
import { encodeImage } from "./imageCodec";
import { DB_STORAGE_KEY, PersistError, UNREADABLE_KEY } from "./imageStorage";
import { SETTINGS_SCRIPT, TABLES_SCRIPT, VERSION_5_SCRIPT } from "./migrations";
import { nativeLogLines } from "./testing/nativeLogLines";
import { QuotaStorage } from "./testing/quotaStorage";
import { buildImage, freshStore, openStored, storedRows } from "./testing/store";

vi.mock("../host/invoke", () => ({ invoke: vi.fn(() => Promise.resolve()) }));
beforeEach(() => vi.mocked(invoke).mockClear());
afterEach(() => vi.restoreAllMocks());

// Nine pages of 4,096 bytes.
const NEW_IMAGE_BYTES = 36_864;

async function seedRows(storage: Storage) {
  return storedRows(storage, "SELECT key, value FROM user_settings ORDER BY key");
}

describe("first start and stored values that hold no database", () => {
  it.each([
    ["absent", null],
    ["empty text", ""],
    ["empty array", "[]"],
  ])("%s: a new version-5 database, stored once, nothing set aside", async (_name, value) => {
    const storage = freshStore();
    if (value !== null) storage.setItem(DB_STORAGE_KEY, value);
    storage.resetCounts();
    const errors = vi.spyOn(console, "error").mockImplementation(() => {});

    const db = await getDatabase();

    expect(await db.getFirstAsync("PRAGMA user_version")).toEqual({ user_version: 5 });
    expect(storage.writes.get(DB_STORAGE_KEY)).toBe(1);
    const stored = storage.getItem(DB_STORAGE_KEY)!;
    expect(stored).toBe(encodeImage(db.export()));
    expect(db.export().length).toBe(NEW_IMAGE_BYTES);
    expect(storage.getItem(UNREADABLE_KEY)).toBeNull();
    const seeds = await seedRows(storage);
    expect(seeds).toHaveLength(11);
    expect(seeds).toContainEqual(["flash_questions", "5"]);
    expect(errors).not.toHaveBeenCalled();
  });

  it("creates the three tables, sqlite_sequence and the three indexes", async () => {
    const storage = freshStore();
    await getDatabase();
    const objects = await storedRows(
      storage,
      "SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite_autoindex%' ORDER BY rowid",
    );
    expect(objects).toEqual([
      ["table", "practice_sessions"],
      ["table", "sqlite_sequence"],
      ["table", "practice_answers"],
      ["index", "idx_practice_sessions_finished_at"],
      ["index", "idx_practice_sessions_type_finished_at"],
      ["index", "idx_practice_answers_session_id"],
      ["table", "user_settings"],
    ]);
  });

  it.each(["not json", "{}", "5", "null", "[300,-1,1.5]", "[true]", '"abc"'])(
    "unreadable %j: kept under the set-aside key, then a new database",
    async (value) => {
      const storage = freshStore();
      storage.setItem(DB_STORAGE_KEY, value);
      const errors = vi.spyOn(console, "error").mockImplementation(() => {});

      const db = await getDatabase();

      expect(storage.getItem(UNREADABLE_KEY)).toBe(value);
      expect(storage.getItem(DB_STORAGE_KEY)).toBe(encodeImage(db.export()));
      expect(await seedRows(storage)).toHaveLength(11);
      expect(errors).toHaveBeenCalledTimes(1);
    },
  );

  it("replaces an earlier set-aside value with the newer one", async () => {
    const storage = freshStore();
    storage.setItem(UNREADABLE_KEY, "older");
    storage.setItem(DB_STORAGE_KEY, "newer");
    vi.spyOn(console, "error").mockImplementation(() => {});
    await getDatabase();
    expect(storage.getItem(UNREADABLE_KEY)).toBe("newer");
  });

  const unreadable = "x".repeat(200_000);
  const keys = DB_STORAGE_KEY.length + UNREADABLE_KEY.length;

  it("moves a large unreadable value when there is no room for two copies", async () => {
    const storage = freshStore(new QuotaStorage(keys + unreadable.length + 100_000));
    storage.setItem(DB_STORAGE_KEY, unreadable);
    vi.spyOn(console, "error").mockImplementation(() => {});

    const db = await getDatabase();

    expect(storage.getItem(UNREADABLE_KEY)).toBe(unreadable);
    expect(storage.getItem(DB_STORAGE_KEY)).toBe(encodeImage(db.export()));
  });

  it("fails the open and puts the value back when not even the new database fits", async () => {
    const storage = freshStore(new QuotaStorage(DB_STORAGE_KEY.length + 1000));
    storage.setItem(DB_STORAGE_KEY, "x".repeat(1000));
    const errors = vi.spyOn(console, "error").mockImplementation(() => {});

    const failure = await getDatabase().catch((error: unknown) => error);

    expect(failure).toBeInstanceOf(PersistError);
    expect((failure as PersistError).storageFull).toBe(true);
    expect(storage.getItem(DB_STORAGE_KEY)).toBe("x".repeat(1000));
    expect(storage.getItem(UNREADABLE_KEY)).toBeNull();
    expect(errors).not.toHaveBeenCalled();
    expect(nativeLogLines()).toEqual([]);
  });

  it("puts the value back and fails when even the set-aside is refused", async () => {
    const storage = freshStore();
    storage.setItem(DB_STORAGE_KEY, "not json");
    storage.refuseWith = "SecurityError";
    const failure = await getDatabase().catch((error: unknown) => error);
    expect(failure).toBeInstanceOf(PersistError);
    expect((failure as PersistError).storageFull).toBe(false);
    expect(storage.getItem(DB_STORAGE_KEY)).toBe("not json");
    expect(storage.getItem(UNREADABLE_KEY)).toBeNull();
  });
});

describe("stored bytes that are not a SQLite database", () => {
  it.each([
    ["three bytes", () => "[1,2,3]", "file is not a database"],
    ["600 zero bytes", () => JSON.stringify(new Array(600).fill(0)), "file is not a database"],
  ])("%s: rejects with the engine's message, keeps the value, fails again", async (_name, text, message) => {
    const storage = freshStore();
    const value = text();
    storage.setItem(DB_STORAGE_KEY, value);
    const read = vi.spyOn(storage, "getItem");

    await expect(getDatabase()).rejects.toThrow(message);
    await expect(getDatabase()).rejects.toThrow(message);

    expect(read).toHaveBeenCalledTimes(2);
    expect(storage.getItem(DB_STORAGE_KEY)).toBe(value);
    expect(storage.getItem(UNREADABLE_KEY)).toBeNull();
  });

  it("a real image cut short rejects as malformed and stays stored", async () => {
    const storage = freshStore();
    const whole = JSON.parse(await buildImage(TABLES_SCRIPT + SETTINGS_SCRIPT + VERSION_5_SCRIPT)) as number[];
    const cut = JSON.stringify(whole.slice(0, 8192));
    storage.setItem(DB_STORAGE_KEY, cut);
    await expect(getDatabase()).rejects.toThrow("database disk image is malformed");
    expect(storage.getItem(DB_STORAGE_KEY)).toBe(cut);
  });
});

describe("a real image", () => {
  it("spelled with blanks opens with its rows intact", async () => {
    const storage = freshStore();
    const compact = await buildImage(
      `${TABLES_SCRIPT}${SETTINGS_SCRIPT}${VERSION_5_SCRIPT} UPDATE user_settings SET value = 'dark' WHERE key = 'theme';`,
    );
    storage.setItem(DB_STORAGE_KEY, `[ ${(JSON.parse(compact) as number[]).join(", ")} ]`);
    const db = await getDatabase();
    expect(await db.getFirstAsync("SELECT value FROM user_settings WHERE key = 'theme'")).toEqual({ value: "dark" });
    expect(storage.getItem(UNREADABLE_KEY)).toBeNull();
  });
});

describe("migrations", () => {
  const sessionRow =
    "INSERT INTO practice_sessions (started_at, finished_at, duration_ms, practice_type, mode, level, speed, num_questions, total, answered, correct, missed, remaining, accuracy, ended_early, settings_json) VALUES (1, 2, 1, 'Flash', 'Custom', NULL, 'Normal', 2, 6, 6, 5, 1, 0, 83, 0, '{}');";

  it.each([
    {
      name: "version 0 with practice rows",
      fixture: `${TABLES_SCRIPT}${sessionRow}`,
      version: 5,
      sessions: 1,
      settings: 11,
      check: ["flash_questions", "5"],
    },
    {
      name: "version 1 (tables, no settings)",
      fixture: `${TABLES_SCRIPT}${sessionRow} PRAGMA user_version = 1;`,
      version: 5,
      sessions: 1,
      settings: 11,
      check: ["flash_questions", "5"],
    },
    {
      name: "version 3 keeping a stored value",
      fixture: `${TABLES_SCRIPT}${SETTINGS_SCRIPT} INSERT INTO user_settings VALUES ('listening_questions', '10'); PRAGMA user_version = 3;`,
      version: 5,
      sessions: 0,
      settings: 11,
      check: ["listening_questions", "10"],
    },
    {
      name: "version 5: only the version is written again",
      fixture: `${TABLES_SCRIPT}${SETTINGS_SCRIPT}${VERSION_5_SCRIPT} UPDATE user_settings SET value = '9' WHERE key = 'flash_questions';`,
      version: 5,
      sessions: 0,
      settings: 11,
      check: ["flash_questions", "9"],
    },
    {
      name: "version 7 used without migration",
      fixture: `${TABLES_SCRIPT}${SETTINGS_SCRIPT} PRAGMA user_version = 7;`,
      version: 7,
      sessions: 0,
      settings: 8,
      check: ["flash_questions", "5"],
    },
    {
      name: "version -3 still gets its tables",
      fixture: "PRAGMA user_version = -3;",
      version: 5,
      sessions: 0,
      settings: 11,
      check: ["theme", "system"],
    },
  ])("$name", async ({ fixture, version, sessions, settings, check }) => {
    const storage = freshStore();
    storage.setItem(DB_STORAGE_KEY, await buildImage(fixture));
    storage.resetCounts();

    await getDatabase();

    expect(storage.writes.get(DB_STORAGE_KEY)).toBe(1);
    expect(await storedRows(storage, "PRAGMA user_version")).toEqual([[version]]);
    expect(await storedRows(storage, "SELECT COUNT(*) FROM practice_sessions")).toEqual([[sessions]]);
    const rows = await seedRows(storage);
    expect(rows).toHaveLength(settings);
    expect(rows).toContainEqual(check);
  });

  it("a failing migration saves nothing and fails the same way on the next open", async () => {
    const storage = freshStore();
    const fixture = await buildImage(
      `${TABLES_SCRIPT} CREATE TABLE user_settings (key TEXT PRIMARY KEY); PRAGMA user_version = 1;`,
    );
    storage.setItem(DB_STORAGE_KEY, fixture);
    storage.resetCounts();

    await expect(getDatabase()).rejects.toThrow("table user_settings has no column named value");
    await expect(getDatabase()).rejects.toThrow("table user_settings has no column named value");

    expect(storage.attempts.get(DB_STORAGE_KEY)).toBeUndefined();
    expect(storage.getItem(DB_STORAGE_KEY)).toBe(fixture);
  });
});

describe("the shared open", () => {
  it("two calls before the open ends read storage once and get the same handle", async () => {
    const storage = freshStore();
    const read = vi.spyOn(storage, "getItem");
    const [a, b] = await Promise.all([getDatabase(), getDatabase()]);
    expect(a).toBe(b);
    expect(await getDatabase()).toBe(a);
    expect(read).toHaveBeenCalledTimes(1);
  });

  it("the stored image reopens with what was saved", async () => {
    const storage = freshStore();
    const db = await getDatabase();
    await db.execAsync("INSERT OR REPLACE INTO user_settings (key, value) VALUES (?, ?)", ["theme", "dark"]);
    freshStore(storage);
    const reopened = await getDatabase();
    expect(reopened).not.toBe(db);
    expect(await reopened.getFirstAsync("SELECT value FROM user_settings WHERE key = ?", ["theme"])).toEqual({
      value: "dark",
    });
    (await openStored(storage)).close();
  });
});
