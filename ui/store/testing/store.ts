// Test helpers: a fresh store over a given Storage, images built with chosen scripts, and
// drills of the shapes the practice pages save.
import type { Database } from "sql.js";
import { resetDatabaseForTests } from "../database";
import { decodeImage, encodeImage } from "../imageCodec";
import { DB_STORAGE_KEY, setImageStorage } from "../imageStorage";
import { loadSqlModule } from "../sqlEngine";
import type { AnswerResult, CustomPracticeSettings, PracticeSettings, SessionResult } from "../types";
import { QuotaStorage } from "./quotaStorage";

export function freshStore(storage: QuotaStorage = new QuotaStorage()): QuotaStorage {
  resetDatabaseForTests();
  setImageStorage(storage);
  return storage;
}

// The encoded image of a database made by running `sql` on an empty connection.
export async function buildImage(sql: string): Promise<string> {
  const engine = await loadSqlModule();
  const db = new engine.Database();
  try {
    db.exec(sql);
    return encodeImage(db.export());
  } finally {
    db.close();
  }
}

// Opens the image stored in `storage` on a separate connection, for looking at what was saved.
export async function openStored(storage: Storage): Promise<Database> {
  const engine = await loadSqlModule();
  const text = storage.getItem(DB_STORAGE_KEY);
  const bytes = text ? decodeImage(text) : null;
  if (!bytes) throw new Error("no readable image is stored");
  return new engine.Database(bytes);
}

export async function storedRows(storage: Storage, sql: string): Promise<unknown[][]> {
  const db = await openStored(storage);
  try {
    return db.exec(sql)[0]?.values ?? [];
  } finally {
    db.close();
  }
}

export const FLASH_FOUNDATION: PracticeSettings = {
  mode: "Structured",
  level: "Foundation",
  practiceType: "Flash",
  numQuestions: 5,
  speed: "Normal",
};

// A Custom record in the set-up form's key order (the order it is stored in); a test names only
// the fields it cares about.
export function customSettings(fields: Partial<Omit<CustomPracticeSettings, "mode">> = {}): CustomPracticeSettings {
  return {
    mode: "Custom",
    practiceType: "Flash",
    digits: 1,
    rows: [3],
    formula: "None",
    subtraction: false,
    numQuestions: 2,
    speed: "Normal",
    ...fields,
  };
}

export const CUSTOM_LISTENING: PracticeSettings = customSettings({
  practiceType: "Listening",
  rows: [3, 5, 7],
  formula: "Small Friends",
  subtraction: true,
  speed: "Fast",
});

// A tiny deterministic generator, so histories are the same on every run.
export function seededRandom(seed: number): () => number {
  let state = seed >>> 0;
  return () => {
    state = (state * 1664525 + 1013904223) >>> 0;
    return state / 2 ** 32;
  };
}

export function makeAnswers(count: number, random = seededRandom(7), rows = 5, digits = 2): AnswerResult[] {
  return Array.from({ length: count }, (_, i) => {
    const question = Array.from({ length: rows }, () =>
      Math.floor(10 ** (digits - 1) + random() * 9 * 10 ** (digits - 1)),
    );
    const correctAnswer = question.reduce((a, b) => a + b, 0);
    const correct = random() < 0.8;
    return {
      question,
      userAnswer: correct ? correctAnswer : correctAnswer + 1,
      correctAnswer,
      correct,
      round: 1 + Math.floor(i / 5),
    };
  });
}

export function makeSession(overrides: Partial<SessionResult> = {}): SessionResult {
  const results = overrides.results ?? makeAnswers(6);
  const finishedAt = overrides.finishedAt ?? Date.UTC(2025, 5, 1, 12);
  return {
    settings: FLASH_FOUNDATION,
    results,
    total: results.length,
    startedAt: finishedAt - 60_000,
    finishedAt,
    durationMs: 60_000,
    endedEarly: false,
    ...overrides,
  };
}

// waitFor's default second is too short when the machine is busy with other builds.
export const SLOW_MACHINE = { timeout: 10_000 };
