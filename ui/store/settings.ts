// The user's preferences in the user_settings table: one text row per key, booleans as
// "true"/"false". Values are never checked against the option lists.
import { getDatabase } from "./database";
import type { UserSettings } from "./types";

export const DEFAULT_SETTINGS: Readonly<UserSettings> = Object.freeze({
  theme: "system",
  flash_level: "Foundation",
  flash_speed: "Normal",
  flash_questions: "2",
  listening_level: "Prefoundation",
  listening_speed: "Normal",
  listening_questions: "2",
  listening_subtraction: false,
  listening_warning: true,
  notifications_enabled: false,
  onboarding_completed: false,
});

const BOOLEAN_KEYS: ReadonlySet<string> = new Set(
  Object.entries(DEFAULT_SETTINGS)
    .filter(([, value]) => typeof value === "boolean")
    .map(([key]) => key),
);

const isSettingKey = (key: string): key is keyof UserSettings => Object.hasOwn(DEFAULT_SETTINGS, key);

// The state value of a key written as text: boolean keys are true exactly for "true".
export function settingValue(key: string, text: string): string | boolean {
  return BOOLEAN_KEYS.has(key) ? text === "true" : text;
}

const storedText = (value: string | boolean): string => (typeof value === "boolean" ? String(value) : value);

export async function loadSettings(): Promise<UserSettings> {
  const db = await getDatabase();
  const rows = await db.getAllAsync<{ key: string; value: string }>("SELECT key, value FROM user_settings");
  const settings: Record<string, string | boolean> = { ...DEFAULT_SETTINGS };
  for (const { key, value } of rows) {
    if (isSettingKey(key)) settings[key] = settingValue(key, value);
  }
  return settings as unknown as UserSettings;
}

export async function saveSetting(key: string, value: string | boolean): Promise<void> {
  const db = await getDatabase();
  await db.execAsync("INSERT OR REPLACE INTO user_settings (key, value) VALUES (?, ?)", [key, storedText(value)]);
}

// Replaces every row (unknown keys included) by the defaults, in one transaction and one save.
export async function resetSettings(): Promise<UserSettings> {
  const db = await getDatabase();
  await db.transactionAsync((tx) => {
    tx.run("DELETE FROM user_settings");
    for (const [key, value] of Object.entries(DEFAULT_SETTINGS)) {
      tx.run("INSERT INTO user_settings (key, value) VALUES (?, ?)", [key, storedText(value)]);
    }
  });
  return { ...DEFAULT_SETTINGS };
}
