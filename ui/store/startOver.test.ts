// An unreadable value at the real quota: the open keeps it whole or not at all, its one line says
// which, and a kept copy gives up its room to the first save that needs it, so no drill is lost.
import { afterEach, beforeEach, describe, expect, it, vi, type MockInstance } from "vitest";
import { invoke } from "../host/invoke";
import { LogLevel } from "../host/log";
import { getDatabase } from "./database";
import { encodeImage } from "./imageCodec";
import { DB_STORAGE_KEY, PersistError, UNREADABLE_KEY } from "./imageStorage";
import { saveSession } from "./sessions";
import { nativeLogLines } from "./testing/nativeLogLines";
import { QuotaStorage, WEBKIT_QUOTA } from "./testing/quotaStorage";
import { freshStore, makeAnswers, makeSession, storedRows } from "./testing/store";

vi.mock("../host/invoke", () => ({ invoke: vi.fn(() => Promise.resolve()) }));
let consoleErrors: MockInstance<typeof console.error>;
beforeEach(() => {
  vi.mocked(invoke).mockClear();
  consoleErrors = vi.spyOn(console, "error").mockImplementation(() => {});
});
afterEach(() => vi.restoreAllMocks());

const store = (line: string) => `[Store] ${line}`;
const unreadableLine = (what: string) => store(`The stored practice database could not be read; ${what}`);
const KEPT_LINE = unreadableLine(`it was kept under "${UNREADABLE_KEY}" and a new database was started.`);
const DISCARDED_LINE = unreadableLine(
  "there was no room to keep it beside a new database, so it was discarded and a new database was started.",
);
const removedLine = (length: number) =>
  store(
    `The unreadable database kept under "${UNREADABLE_KEY}" (${length} characters) was removed to make room for the practice history.`,
  );

// Looks like the start of an image but is cut off: not JSON.
const unreadableOf = (length: number) => `[${"7,".repeat(length)}`.slice(0, length - 1) + "x";
const drill = () => makeSession({ results: makeAnswers(130) });
const storedSessions = async (storage: Storage) =>
  (await storedRows(storage, "SELECT COUNT(*) FROM practice_sessions"))[0][0];

// Saves `count` drills of 130 answers; each must be stored. When a save removes the copy, the
// copy's room must have been needed: the new image and the copy would not both have fit.
async function saveDrillsNeedingTheCopysRoomOnly(storage: QuotaStorage, count: number, copy: string | null) {
  let held = copy;
  for (let i = 0; i < count; i++) {
    await saveSession(drill());
    const image = storage.getItem(DB_STORAGE_KEY)!;
    if (held !== null && storage.getItem(UNREADABLE_KEY) === null) {
      expect(DB_STORAGE_KEY.length + image.length + UNREADABLE_KEY.length + held.length).toBeGreaterThan(WEBKIT_QUOTA);
      held = null;
    }
    expect(storage.getItem(UNREADABLE_KEY)).toBe(held);
  }
  expect(await storedSessions(storage)).toBe(count);
}

describe("an unreadable value near the quota", () => {
  it.each([
    { name: "5,000,000 characters: moved whole, as two copies do not fit", length: 5_000_000, kept: true },
    { name: "4,922,882 characters: kept whole with little room left", length: 4_922_882, kept: true },
    { name: "5,202,881 characters: the new database takes its room", length: 5_202_881, kept: false },
    {
      name: "the whole quota under the main key: not even the move fits",
      length: WEBKIT_QUOTA - DB_STORAGE_KEY.length,
      kept: false,
    },
  ])("$name; one line says so, and 30 drills of 130 answers save afterwards", async ({ length, kept }) => {
    const unreadable = unreadableOf(length);
    const storage = freshStore(new QuotaStorage(WEBKIT_QUOTA));
    storage.setItem(DB_STORAGE_KEY, unreadable);

    const db = await getDatabase();

    const line = kept ? KEPT_LINE : DISCARDED_LINE;
    expect(storage.getItem(UNREADABLE_KEY)).toBe(kept ? unreadable : null);
    expect(storage.getItem(DB_STORAGE_KEY)).toBe(encodeImage(db.export()));
    expect(consoleErrors.mock.calls).toEqual([[line]]);
    expect(nativeLogLines()).toEqual([[LogLevel.Warn, line]]);

    await saveDrillsNeedingTheCopysRoomOnly(storage, 30, kept ? unreadable : null);
    const removals = kept ? [[LogLevel.Warn, removedLine(length)]] : [];
    expect(nativeLogLines()).toEqual([[LogLevel.Warn, line], ...removals]);
    expect(consoleErrors).toHaveBeenCalledTimes(1 + removals.length);
  });

  it("a copy kept at an earlier start gives up its room the same way, with one line", async () => {
    const unreadable = unreadableOf(4_922_882);
    const storage = freshStore(new QuotaStorage(WEBKIT_QUOTA));
    storage.setItem(DB_STORAGE_KEY, unreadable);
    await getDatabase();
    freshStore(storage);
    vi.mocked(invoke).mockClear();
    consoleErrors.mockClear();

    await getDatabase();
    expect(nativeLogLines()).toEqual([]);
    await saveDrillsNeedingTheCopysRoomOnly(storage, 30, unreadable);

    expect(nativeLogLines()).toEqual([[LogLevel.Warn, removedLine(unreadable.length)]]);
    expect(consoleErrors.mock.calls).toEqual([[removedLine(unreadable.length)]]);
  });

  it("the new database leaves room for none of it: discarded, an older copy included", async () => {
    freshStore();
    const image = encodeImage((await getDatabase()).export()).length;
    const storage = freshStore(new QuotaStorage(DB_STORAGE_KEY.length + image + UNREADABLE_KEY.length));
    storage.setItem(UNREADABLE_KEY, "older");
    storage.setItem(DB_STORAGE_KEY, "not json");
    consoleErrors.mockClear();
    vi.mocked(invoke).mockClear();

    const db = await getDatabase();

    expect(storage.getItem(DB_STORAGE_KEY)).toBe(encodeImage(db.export()));
    expect(storage.getItem(UNREADABLE_KEY)).toBeNull();
    expect(nativeLogLines()).toEqual([[LogLevel.Warn, DISCARDED_LINE]]);
  });
});

describe("a history that fills the storage by itself", () => {
  it("gets the storage-full message and keeps its previous stored value", async () => {
    const storage = freshStore(new QuotaStorage(WEBKIT_QUOTA));
    await getDatabase();
    let saved = 0;
    let failure: unknown = null;
    while (failure === null) {
      const before = storage.getItem(DB_STORAGE_KEY);
      failure = await saveSession(makeSession({ results: makeAnswers(3_000) })).then(
        () => null,
        (error: unknown) => error,
      );
      if (failure === null) saved++;
      else expect(storage.getItem(DB_STORAGE_KEY)).toBe(before);
    }

    expect(failure).toBeInstanceOf(PersistError);
    expect((failure as PersistError).message).toBe(
      "the practice history has filled the 5 MiB of local storage; delete old sessions on the Progress page to make room",
    );
    expect(saved).toBeGreaterThan(5);
    expect(await storedSessions(storage)).toBe(saved);
    expect(nativeLogLines()).toEqual([]);
  });
});
