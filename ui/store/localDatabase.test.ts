// The handle's operations: statements with and without parameters, transactions that leave
// nothing behind on failure, and a connection whose state survives every save.
import { beforeEach, describe, expect, it } from "vitest";
import { getDatabase } from "./database";
import { DB_STORAGE_KEY } from "./imageStorage";
import { LocalDatabase } from "./localDatabase";
import { loadSqlModule } from "./sqlEngine";
import { QuotaStorage } from "./testing/quotaStorage";
import { freshStore, storedRows } from "./testing/store";

let storage: QuotaStorage;
let db: LocalDatabase;

beforeEach(async () => {
  storage = freshStore();
  db = await getDatabase();
  await db.execAsync("CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, v TEXT NOT NULL)");
  storage.resetCounts();
});

const values = async () => (await db.getAllAsync("SELECT v FROM t ORDER BY id")).map((row) => row.v);

describe("execAsync", () => {
  it.each([
    ["with parameters: only the first statement", ["a"], ["a"]],
    ["with []: every statement", [], ["x", "y"]],
    ["without parameters: every statement", undefined, ["x", "y"]],
  ])("%s", async (_name, params, expected) => {
    const sql = params?.length
      ? "INSERT INTO t (v) VALUES (?); INSERT INTO t (v) VALUES ('y')"
      : "INSERT INTO t (v) VALUES ('x'); INSERT INTO t (v) VALUES ('y')";
    await db.execAsync(sql, params);
    expect(await values()).toEqual(expected);
    expect(storage.writes.get(DB_STORAGE_KEY)).toBe(1);
  });

  it("a script failing part-way leaves nothing in memory and saves nothing", async () => {
    await expect(db.execAsync("INSERT INTO t (v) VALUES ('a'); INSERT INTO t (v) VALUES (NULL)")).rejects.toThrow(
      "NOT NULL constraint failed: t.v",
    );
    expect(await values()).toEqual([]);
    expect(storage.attempts.get(DB_STORAGE_KEY)).toBeUndefined();
  });

  it("keeps last_insert_rowid across the save", async () => {
    await db.execAsync("INSERT INTO t (v) VALUES (?)", ["a"]);
    await db.execAsync("INSERT INTO t (v) VALUES (?)", ["b"]);
    expect(await db.getFirstAsync("SELECT last_insert_rowid() as id")).toEqual({ id: 2 });
  });
});

describe("reads", () => {
  it("give null and [] without rows, records keyed by alias, and never save", async () => {
    expect(await db.getFirstAsync("SELECT v FROM t")).toBeNull();
    expect(await db.getAllAsync("SELECT v FROM t")).toEqual([]);
    await db.execAsync("INSERT INTO t (v) VALUES (?)", ["a"]);
    storage.resetCounts();
    expect(await db.getFirstAsync("SELECT v AS value, 1.5 AS r, NULL AS n FROM t WHERE v = ?", ["a"])).toEqual({
      value: "a",
      r: 1.5,
      n: null,
    });
    expect(storage.attempts.size).toBe(0);
  });

  it("bind epoch milliseconds as whole numbers", async () => {
    const when = Date.UTC(2025, 11, 31, 23, 30);
    await db.execAsync("CREATE TABLE times (at INTEGER NOT NULL)");
    await db.execAsync("INSERT INTO times (at) VALUES (?)", [when]);
    expect(await db.getFirstAsync("SELECT at, typeof(at) AS kind FROM times")).toEqual({ at: when, kind: "integer" });
  });
});

describe("foreign keys", () => {
  it("stay on after the open, after saves and after a refused save", async () => {
    const foreignKeys = async () => (await db.getFirstAsync("PRAGMA foreign_keys"))?.foreign_keys;
    expect(await foreignKeys()).toBe(1);
    await db.execAsync("INSERT INTO t (v) VALUES ('a')");
    await db.execAsync("INSERT INTO t (v) VALUES ('b')");
    expect(await foreignKeys()).toBe(1);
    storage.refuseWith = "SecurityError";
    await expect(db.execAsync("INSERT INTO t (v) VALUES ('c')")).rejects.toThrow();
    expect(await foreignKeys()).toBe(1);
  });
});

describe("ids", () => {
  it("are never reused after the highest one is deleted and vacuumed", async () => {
    await db.execAsync("INSERT INTO t (v) VALUES ('a'); INSERT INTO t (v) VALUES ('b')");
    await db.transactionAsync((tx) => tx.run("DELETE FROM t WHERE id = ?", [2]), { vacuum: true });
    await db.execAsync("INSERT INTO t (v) VALUES (?)", ["c"]);
    expect(await db.getAllAsync("SELECT id FROM t ORDER BY id")).toEqual([{ id: 1 }, { id: 3 }]);
    expect(await storedRows(storage, "SELECT seq FROM sqlite_sequence WHERE name = 't'")).toEqual([[3]]);
  });
});

describe("units of work", () => {
  it("run in one transaction with one save, and give the work's result", async () => {
    const id = await db.transactionAsync((tx) => {
      tx.run("INSERT INTO t (v) VALUES (?)", ["a"]);
      tx.run("INSERT INTO t (v) VALUES (?)", ["b"]);
      return tx.first("SELECT last_insert_rowid() as id")?.id;
    });
    expect(id).toBe(2);
    expect(storage.writes.get(DB_STORAGE_KEY)).toBe(1);
    expect(await storedRows(storage, "SELECT v FROM t ORDER BY id")).toEqual([["a"], ["b"]]);
  });

  it("refuse work that returns a promise and leave nothing changed", async () => {
    await expect(
      db.transactionAsync(async (tx) => {
        tx.run("INSERT INTO t (v) VALUES ('a')");
      }),
    ).rejects.toThrow("A unit of work must be synchronous");
    expect(await values()).toEqual([]);
    expect(storage.attempts.size).toBe(0);
  });

  it("refuse nested use, both inner and outer", async () => {
    let inner: Promise<void> | undefined;
    const outer = db.transactionAsync((tx) => {
      tx.run("INSERT INTO t (v) VALUES ('a')");
      inner = db.execAsync("INSERT INTO t (v) VALUES ('b')");
    });
    await expect(inner).rejects.toThrow("A unit of work cannot start another one");
    await expect(outer).rejects.toThrow("A unit of work cannot start another one");
    expect(await values()).toEqual([]);
    expect(storage.attempts.size).toBe(0);
  });
});

describe("export", () => {
  it("of bytes that are not a database reports the engine's own error, not the copy's", async () => {
    const garbage = new LocalDatabase(await loadSqlModule(), Uint8Array.of(1, 2, 3));
    expect(() => garbage.export()).toThrow("file is not a database");
  });
});
