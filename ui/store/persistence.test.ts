// Saves the storage refuses: the distinct error, memory put back to what is stored, VACUUM and one
// retry on a full storage, and deletions that free room. Real sql.js over a quota-limited storage.
import fc from "fast-check";
import { beforeEach, describe, expect, it } from "vitest";
import { getDatabase } from "./database";
import { DB_STORAGE_KEY, PersistError } from "./imageStorage";
import type { LocalDatabase } from "./localDatabase";
import { deleteSession, getSession, saveSession } from "./sessions";
import { loadSettings, resetSettings, saveSetting } from "./settings";
import { QuotaStorage } from "./testing/quotaStorage";
import { freshStore, makeAnswers, makeSession, storedRows } from "./testing/store";

let storage: QuotaStorage;
let db: LocalDatabase;

beforeEach(async () => {
  storage = freshStore();
  db = await getDatabase();
  storage.resetCounts();
});

const drill = (answers = 130) => makeSession({ results: makeAnswers(answers) });
const sessionCount = async () => (await db.getFirstAsync("SELECT COUNT(*) AS n FROM practice_sessions"))?.n;
const maxSessionId = async () =>
  Number((await db.getFirstAsync("SELECT MAX(id) AS id FROM practice_sessions"))?.id ?? 0);

// Leaves exactly `room` characters free in the quota beside what is stored now (less than
// nothing when negative: the current image would no longer fit).
function limitRoom(room: number) {
  storage.quota = storage.used() + room;
}

async function rejection(promise: Promise<unknown>): Promise<PersistError> {
  const error = await promise.then(
    () => null,
    (e: unknown) => e,
  );
  expect(error).toBeInstanceOf(PersistError);
  return error as PersistError;
}

describe("saving a drill", () => {
  it("with room: one write of the image", async () => {
    const saved = await saveSession(drill());
    expect(saved.answers).toHaveLength(130);
    expect(storage.writes.get(DB_STORAGE_KEY)).toBe(1);
    expect(await storedRows(storage, "SELECT COUNT(*) FROM practice_answers")).toEqual([[130]]);
  });

  it("refused even after VACUUM: storageFull, nothing of it in memory or storage", async () => {
    await saveSession(drill(6));
    const before = storage.getItem(DB_STORAGE_KEY);
    const idBefore = await maxSessionId();
    limitRoom(1000);
    storage.resetCounts();

    const error = await rejection(saveSession(drill()));

    expect(error.storageFull).toBe(true);
    expect(error.message).toMatch(/local storage/);
    expect(error.cause).toBeInstanceOf(DOMException);
    expect(storage.attempts.get(DB_STORAGE_KEY)).toBe(2);
    expect(storage.getItem(DB_STORAGE_KEY)).toBe(before);
    expect(await sessionCount()).toBe(1);
    expect(await getSession(idBefore + 1)).toBeNull();
    expect(await db.getFirstAsync("SELECT COUNT(*) AS n FROM practice_answers")).toEqual({ n: 6 });
  });

  it("refused, then VACUUM makes it fit: the vacuumed image is stored", async () => {
    const kept = await saveSession(drill(6));
    // Freed pages stay in the file when rows go without VACUUM.
    for (let i = 0; i < 4; i++) await saveSession(drill());
    await db.execAsync(
      `DELETE FROM practice_answers WHERE session_id > ${kept.id}; DELETE FROM practice_sessions WHERE id > ${kept.id}`,
    );
    const bloated = storage.getItem(DB_STORAGE_KEY)!.length;
    limitRoom(-10_000);
    storage.resetCounts();

    const saved = await saveSession(drill(6));

    expect(storage.attempts.get(DB_STORAGE_KEY)).toBe(2);
    expect(storage.writes.get(DB_STORAGE_KEY)).toBe(1);
    expect(storage.getItem(DB_STORAGE_KEY)!.length).toBeLessThan(bloated);
    expect(await storedRows(storage, "SELECT id FROM practice_sessions ORDER BY id")).toEqual([[kept.id], [saved.id]]);
  });

  it("a SecurityError: distinct error without storageFull, no VACUUM retry, memory restored", async () => {
    storage.refuseWith = "SecurityError";
    const error = await rejection(saveSession(drill(6)));
    expect(error.storageFull).toBe(false);
    expect(error.message).toBe("The operation is insecure.");
    expect(storage.attempts.get(DB_STORAGE_KEY)).toBe(1);
    expect(await sessionCount()).toBe(0);
  });

  it("the next save with room after a failure gets an id above all earlier ones", async () => {
    const first = await saveSession(drill(6));
    storage.refuseWith = "SecurityError";
    await rejection(saveSession(drill(6)));
    storage.refuseWith = null;

    const next = await saveSession(drill(6));

    // The refused save's id was handed out in memory only; the rebuilt connection continues
    // from what is stored.
    expect(next.id).toBeGreaterThan(first.id);
    expect(await db.getFirstAsync("PRAGMA foreign_keys")).toEqual({ foreign_keys: 1 });
    expect(await storedRows(storage, "SELECT id FROM practice_sessions ORDER BY id")).toEqual([[first.id], [next.id]]);
  });

  it("an answer whose typed value is NaN fails the whole drill before any write", async () => {
    const results = makeAnswers(3);
    results[2] = { ...results[2], userAnswer: Number.NaN };
    await expect(saveSession(makeSession({ results }))).rejects.toThrow(
      "NOT NULL constraint failed: practice_answers.user_answer",
    );
    expect(await sessionCount()).toBe(0);
    expect(storage.attempts.size).toBe(0);
  });
});

describe("deleting a drill", () => {
  it("one write, a smaller image, the row and its answers gone together", async () => {
    const keep = await saveSession(drill(6));
    const gone = await saveSession(drill());
    const before = storage.getItem(DB_STORAGE_KEY)!.length;
    storage.resetCounts();

    await deleteSession(gone.id);

    expect(storage.writes.get(DB_STORAGE_KEY)).toBe(1);
    expect(storage.getItem(DB_STORAGE_KEY)!.length).toBeLessThan(before);
    expect(await storedRows(storage, "SELECT DISTINCT session_id FROM practice_answers")).toEqual([[keep.id]]);
    expect(await storedRows(storage, "SELECT id FROM practice_sessions")).toEqual([[keep.id]]);
  });

  it("refused: the session and its answers are back in memory", async () => {
    const session = await saveSession(drill(6));
    storage.refuseWith = "SecurityError";
    await rejection(deleteSession(session.id));
    expect(await getSession(session.id)).toEqual(session);
  });
});

describe("settings writes", () => {
  it("a refused saveSetting leaves the old value in memory", async () => {
    storage.refuseWith = "SecurityError";
    await rejection(saveSetting("theme", "dark"));
    expect((await loadSettings()).theme).toBe("system");
  });

  it("a refused reset leaves every old row, unknown keys included", async () => {
    await saveSetting("legacy_key", "kept");
    const before = await db.getAllAsync("SELECT key, value FROM user_settings ORDER BY key");
    storage.refuseWith = "SecurityError";
    await rejection(resetSettings());
    expect(await db.getAllAsync("SELECT key, value FROM user_settings ORDER BY key")).toEqual(before);
  });
});

describe("memory always matches storage", () => {
  type Step =
    | { kind: "save"; answers: number; refuse: boolean }
    | { kind: "delete"; pick: number; refuse: boolean }
    | { kind: "set"; value: string; refuse: boolean }
    | { kind: "reset"; refuse: boolean };

  const step: fc.Arbitrary<Step> = fc.oneof(
    fc.record({ kind: fc.constant("save" as const), answers: fc.integer({ min: 0, max: 12 }), refuse: fc.boolean() }),
    fc.record({ kind: fc.constant("delete" as const), pick: fc.nat(), refuse: fc.boolean() }),
    fc.record({ kind: fc.constant("set" as const), value: fc.string({ maxLength: 8 }), refuse: fc.boolean() }),
    fc.record({ kind: fc.constant("reset" as const), refuse: fc.boolean() }),
  );

  const snapshot =
    "SELECT 's', id, answered FROM practice_sessions UNION ALL SELECT 'a', id, session_id FROM practice_answers UNION ALL SELECT 'k', key, value FROM user_settings ORDER BY 1, 2";

  it("after every step of random saves, deletes, writes and resets with refused writes", async () => {
    await fc.assert(
      fc.asyncProperty(fc.array(step, { maxLength: 12 }), async (steps) => {
        storage = freshStore();
        db = await getDatabase();
        const ids = new Set<number>();
        for (const s of steps) {
          storage.refuseWith = s.refuse ? "SecurityError" : null;
          const run = async () => {
            if (s.kind === "save") {
              const saved = await saveSession(makeSession({ results: makeAnswers(s.answers) }));
              expect(ids.has(saved.id)).toBe(false);
              ids.add(saved.id);
            } else if (s.kind === "delete") {
              const all = [...ids];
              await deleteSession(all.length ? all[s.pick % all.length] : 1);
            } else if (s.kind === "set") await saveSetting("theme", s.value);
            else await resetSettings();
          };
          await run().catch((error: unknown) => {
            if (!(error instanceof PersistError)) throw error;
          });
          storage.refuseWith = null;
          const memory = (await db.getAllAsync(snapshot)).map((row) => Object.values(row));
          expect(await storedRows(storage, snapshot)).toEqual(memory);
        }
      }),
      { numRuns: 25 },
    );
  });
});
