// The schema and its migrations by PRAGMA user_version, up to version 5. Each script is
// idempotent (IF NOT EXISTS, INSERT OR IGNORE), so a failed open can simply migrate again.
import type { LocalDatabase } from "./localDatabase";

export const SCHEMA_VERSION = 5;

export const TABLES_SCRIPT = `
CREATE TABLE IF NOT EXISTS practice_sessions (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  started_at INTEGER NOT NULL,
  finished_at INTEGER NOT NULL,
  duration_ms INTEGER NOT NULL,
  practice_type TEXT NOT NULL,
  mode TEXT NOT NULL,
  level TEXT,
  speed TEXT NOT NULL,
  num_questions INTEGER NOT NULL,
  total INTEGER NOT NULL,
  answered INTEGER NOT NULL,
  correct INTEGER NOT NULL,
  missed INTEGER NOT NULL,
  remaining INTEGER NOT NULL,
  accuracy REAL NOT NULL,
  ended_early INTEGER NOT NULL,
  settings_json TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS practice_answers (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  session_id INTEGER NOT NULL REFERENCES practice_sessions(id) ON DELETE CASCADE,
  question_index INTEGER NOT NULL,
  round INTEGER NOT NULL,
  question_json TEXT NOT NULL,
  user_answer INTEGER NOT NULL,
  correct_answer INTEGER NOT NULL,
  correct INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS idx_practice_sessions_finished_at ON practice_sessions(finished_at);
CREATE INDEX IF NOT EXISTS idx_practice_sessions_type_finished_at ON practice_sessions(practice_type, finished_at);
CREATE INDEX IF NOT EXISTS idx_practice_answers_session_id ON practice_answers(session_id);
`;

const seed = (key: string, value: string) =>
  `INSERT OR IGNORE INTO user_settings (key, value) VALUES ('${key}', '${value}');`;

export const SETTINGS_SCRIPT = [
  "CREATE TABLE IF NOT EXISTS user_settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);",
  seed("theme", "system"),
  seed("flash_level", "Foundation"),
  seed("flash_speed", "Normal"),
  seed("flash_questions", "5"),
  seed("listening_level", "Prefoundation"),
  seed("listening_speed", "Normal"),
  seed("listening_subtraction", "false"),
  seed("listening_warning", "true"),
].join("\n");

export const VERSION_5_SCRIPT = [
  seed("listening_questions", "2"),
  seed("notifications_enabled", "false"),
  seed("onboarding_completed", "false"),
  `PRAGMA user_version = ${SCHEMA_VERSION};`,
].join("\n");

// The scripts a stored version needs, in order. A version at or below 0 gets the tables too,
// since a negative user_version would otherwise leave a database without practice tables.
export function migrationScripts(version: number): string[] {
  const scripts: string[] = [];
  if (version <= 0) scripts.push(TABLES_SCRIPT);
  if (version < 2) scripts.push(SETTINGS_SCRIPT);
  if (version < SCHEMA_VERSION) scripts.push(VERSION_5_SCRIPT);
  else scripts.push(`PRAGMA user_version = ${String(Math.max(Math.trunc(version), SCHEMA_VERSION))};`);
  return scripts;
}

// Brings the database to version 5 (a higher version is kept) in one transaction and one save.
export async function migrate(db: LocalDatabase): Promise<void> {
  const row = await db.getFirstAsync("PRAGMA user_version");
  const version = Number(row?.user_version ?? 0);
  const scripts = migrationScripts(Number.isFinite(version) ? version : 0);
  await db.transactionAsync((tx) => {
    for (const script of scripts) tx.run(script);
  });
}
