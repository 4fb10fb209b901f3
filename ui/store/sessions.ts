// Finished drills: one practice_sessions row and one practice_answers row per answer, written
// together in one transaction and one save, so a partial session never reaches storage.
import { getDatabase } from "./database";
import type { SqlParam, SqlRow, SqlRunner } from "./localDatabase";
import { percentOf } from "./percent";
import type { AnswerResult, PracticeSettings, SavedAnswer, SavedSession, SessionResult, SessionSummary } from "./types";

export const INSERT_SESSION = [
  "INSERT INTO practice_sessions",
  "(started_at, finished_at, duration_ms, practice_type, mode, level, speed, num_questions, total, answered, correct, missed, remaining, accuracy, ended_early, settings_json)",
  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
].join("\n");

export const INSERT_ANSWER = [
  "INSERT INTO practice_answers (session_id, question_index, round, question_json, user_answer, correct_answer, correct)",
  "VALUES (?, ?, ?, ?, ?, ?, ?)",
].join("\n");

export interface SessionCounts {
  answered: number;
  correct: number;
  missed: number;
  remaining: number;
  accuracy: number;
}

export function sessionCounts(result: SessionResult): SessionCounts {
  const answered = result.results.length;
  const correct = result.results.filter((answer) => answer.correct).length;
  return {
    answered,
    correct,
    missed: answered - correct,
    remaining: result.total - answered,
    accuracy: percentOf(correct, answered),
  };
}

export function sessionParams(result: SessionResult, counts: SessionCounts): SqlParam[] {
  const { settings } = result;
  return [
    result.startedAt,
    result.finishedAt,
    result.durationMs,
    settings.practiceType,
    settings.mode,
    settings.mode === "Structured" ? settings.level : null,
    settings.speed,
    settings.numQuestions,
    result.total,
    counts.answered,
    counts.correct,
    counts.missed,
    counts.remaining,
    counts.accuracy,
    result.endedEarly ? 1 : 0,
    // The record as the form built it: its key order is kept.
    JSON.stringify(settings),
  ];
}

export function answerParams(sessionId: number, index: number, answer: AnswerResult): SqlParam[] {
  return [
    sessionId,
    index,
    answer.round,
    JSON.stringify(answer.question),
    answer.userAnswer,
    answer.correctAnswer,
    answer.correct ? 1 : 0,
  ];
}

// The statements of one session inside a unit of work; gives the new session's id.
export function insertSession(tx: SqlRunner, result: SessionResult): number {
  tx.run(INSERT_SESSION, sessionParams(result, sessionCounts(result)));
  const sessionId = Number(tx.first("SELECT last_insert_rowid() as id")?.id);
  result.results.forEach((answer, index) => tx.run(INSERT_ANSWER, answerParams(sessionId, index, answer)));
  return sessionId;
}

export async function saveSession(result: SessionResult): Promise<SavedSession> {
  const db = await getDatabase();
  const id = await db.transactionAsync((tx) => insertSession(tx, result));
  const saved = await getSession(id);
  if (!saved) throw new Error("Failed to retrieve saved session");
  return saved;
}

export async function getSession(id: number): Promise<SavedSession | null> {
  const db = await getDatabase();
  const row = await db.getFirstAsync("SELECT * FROM practice_sessions WHERE id = ?", [id]);
  if (!row) return null;
  const answers = await db.getAllAsync("SELECT * FROM practice_answers WHERE session_id = ? ORDER BY question_index", [
    id,
  ]);
  return mapSessionRow(row, answers);
}

// Removes a session and its answers in one transaction, then VACUUMs before the save so that
// deleting actually frees room in the storage quota.
export async function deleteSession(id: number): Promise<void> {
  const db = await getDatabase();
  await db.transactionAsync(
    (tx) => {
      tx.run("DELETE FROM practice_answers WHERE session_id = ?", [id]);
      tx.run("DELETE FROM practice_sessions WHERE id = ?", [id]);
    },
    { vacuum: true },
  );
}

// The fields a session row shares with the progress history's summaries.
export function mapSummaryRow(row: SqlRow): SessionSummary {
  return {
    id: Number(row.id),
    finishedAt: Number(row.finished_at),
    practiceType: row.practice_type as SessionSummary["practiceType"],
    mode: row.mode as SessionSummary["mode"],
    level: row.level as SessionSummary["level"],
    total: Number(row.total),
    answered: Number(row.answered),
    correct: Number(row.correct),
    accuracy: Number(row.accuracy),
    endedEarly: row.ended_early === 1,
    settings: JSON.parse(String(row.settings_json)) as PracticeSettings,
  };
}

export function mapSessionRow(row: SqlRow, answers: SqlRow[]): SavedSession {
  return {
    ...mapSummaryRow(row),
    startedAt: Number(row.started_at),
    durationMs: Number(row.duration_ms),
    speed: row.speed as SavedSession["speed"],
    numQuestions: Number(row.num_questions),
    missed: Number(row.missed),
    remaining: Number(row.remaining),
    answers: answers.map(mapAnswerRow),
  };
}

function mapAnswerRow(row: SqlRow): SavedAnswer {
  return {
    id: Number(row.id),
    sessionId: Number(row.session_id),
    questionIndex: Number(row.question_index),
    round: Number(row.round),
    question: JSON.parse(String(row.question_json)) as number[],
    userAnswer: Number(row.user_answer),
    correctAnswer: Number(row.correct_answer),
    correct: row.correct === 1,
  };
}
