// Loading, writing and resetting the user's settings over the real database.
import { beforeEach, describe, expect, it } from "vitest";
import { getDatabase } from "./database";
import { DB_STORAGE_KEY } from "./imageStorage";
import { DEFAULT_SETTINGS, loadSettings, resetSettings, saveSetting } from "./settings";
import type { QuotaStorage } from "./testing/quotaStorage";
import { freshStore, storedRows } from "./testing/store";

let storage: QuotaStorage;

beforeEach(() => {
  storage = freshStore();
});

const setRow = async (key: string, value: string) =>
  (await getDatabase()).execAsync("INSERT OR REPLACE INTO user_settings (key, value) VALUES (?, ?)", [key, value]);

describe("loadSettings", () => {
  it("a new database: the seeds, with 5 Flash questions", async () => {
    expect(await loadSettings()).toEqual({ ...DEFAULT_SETTINGS, flash_questions: "5" });
  });

  it.each([
    ["true", true],
    ["TRUE", false],
    ["1", false],
    ["false", false],
  ])("a stored %j loads a boolean key as %s", async (text, expected) => {
    await setRow("onboarding_completed", text);
    expect((await loadSettings()).onboarding_completed).toBe(expected);
  });

  it("ignores unknown keys and gives a missing key its default", async () => {
    await setRow("legacy_key", "x");
    await (await getDatabase()).execAsync("DELETE FROM user_settings WHERE key = ?", ["listening_speed"]);
    const settings = await loadSettings();
    expect(settings).not.toHaveProperty("legacy_key");
    expect(settings.listening_speed).toBe("Normal");
  });

  it("takes stored text unchecked", async () => {
    await setRow("flash_level", "Not a level");
    expect((await loadSettings()).flash_level).toBe("Not a level");
  });
});

describe("saveSetting", () => {
  it.each([
    ["onboarding_completed", "true", "true"],
    ["flash_questions", "10", "10"],
    ["notifications_enabled", true, "true"],
    ["listening_warning", false, "false"],
    ["any_key", "any", "any"],
  ] as const)("%s = %j is stored as %j with one write", async (key, value, stored) => {
    await getDatabase();
    storage.resetCounts();
    await saveSetting(key, value);
    expect(storage.writes.get(DB_STORAGE_KEY)).toBe(1);
    expect(await storedRows(storage, `SELECT value FROM user_settings WHERE key = '${key}'`)).toEqual([[stored]]);
  });
});

describe("resetSettings", () => {
  it("writes exactly the eleven defaults in one save and drops unknown keys", async () => {
    await setRow("legacy_key", "x");
    await setRow("theme", "dark");
    storage.resetCounts();

    expect(await resetSettings()).toEqual(DEFAULT_SETTINGS);

    expect(storage.writes.get(DB_STORAGE_KEY)).toBe(1);
    expect(await storedRows(storage, "SELECT key, value FROM user_settings ORDER BY rowid")).toEqual([
      ["theme", "system"],
      ["flash_level", "Foundation"],
      ["flash_speed", "Normal"],
      ["flash_questions", "2"],
      ["listening_level", "Prefoundation"],
      ["listening_speed", "Normal"],
      ["listening_questions", "2"],
      ["listening_subtraction", "false"],
      ["listening_warning", "true"],
      ["notifications_enabled", "false"],
      ["onboarding_completed", "false"],
    ]);
  });
});
