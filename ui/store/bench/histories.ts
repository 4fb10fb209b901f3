// Drills and histories of the shapes students save: questions from the practice engine's own
// generator (injected), 80 % of the answers correct, finishing 2.5 sessions per day back from now.
import { DAY_MS } from "../calendar";
import { getDatabase } from "../database";
import { insertSession } from "../sessions";
import { seededRandom } from "../testing/store";
import type { AnswerResult, PracticeSettings, SessionResult } from "../types";

export type QuestionBuilder = (
  settings: PracticeSettings,
  random: () => number,
) => { questions: number[][]; rounds: number[] };

export interface DrillKind {
  name: string;
  settings: PracticeSettings;
}

const structured = (
  practiceType: "Listening" | "Flash",
  level: "Prefoundation" | "Foundation" | "Construction",
  numQuestions: number,
): PracticeSettings => ({ mode: "Structured", level, practiceType, numQuestions, speed: "Normal" });

const customListening = (numQuestions: number): PracticeSettings => ({
  mode: "Custom",
  practiceType: "Listening",
  digits: 1,
  rows: [3, 5, 7],
  formula: "None",
  subtraction: false,
  numQuestions,
  speed: "Normal",
});

export const SEEDED_DEFAULT_DRILL: DrillKind = {
  name: "Flash Foundation x 5 (seeded default)",
  settings: structured("Flash", "Foundation", 5),
};

export const DRILL_KINDS: DrillKind[] = [
  { name: "Custom Listening, 1 digit, rows 3,5,7, x 2", settings: customListening(2) },
  { name: "Custom Listening, 1 digit, rows 3,5,7, x 5", settings: customListening(5) },
  { name: "Listening Prefoundation x 2", settings: structured("Listening", "Prefoundation", 2) },
  { name: "Flash Foundation x 2 (after a reset)", settings: structured("Flash", "Foundation", 2) },
  SEEDED_DEFAULT_DRILL,
  { name: "Listening Foundation x 10", settings: structured("Listening", "Foundation", 10) },
  { name: "Listening Construction x 10", settings: structured("Listening", "Construction", 10) },
  { name: "Listening Construction x 30 (largest)", settings: structured("Listening", "Construction", 30) },
];

export const SESSIONS_PER_DAY = 2.5;

export function makeDrill(
  build: QuestionBuilder,
  kind: DrillKind,
  random: () => number,
  finishedAt: number,
): SessionResult {
  const { questions, rounds } = build(kind.settings, random);
  const results: AnswerResult[] = questions.map((question, i) => {
    const correctAnswer = question.reduce((a, b) => a + b, 0);
    const correct = random() < 0.8;
    return {
      question,
      userAnswer: correct ? correctAnswer : correctAnswer + 1,
      correctAnswer,
      correct,
      round: rounds[i],
    };
  });
  const durationMs = results.length * 4_000;
  return {
    settings: kind.settings,
    results,
    total: results.length,
    startedAt: finishedAt - durationMs,
    finishedAt,
    durationMs,
    endedEarly: false,
  };
}

// Adds `count` drills to the open store in one unit of work (one save), newest at `now`.
export async function addHistory(build: QuestionBuilder, kind: DrillKind, count: number, now: number, seed = 1) {
  const random = seededRandom(seed);
  const drills = Array.from({ length: count }, (_, k) =>
    makeDrill(build, kind, random, now - (k * DAY_MS) / SESSIONS_PER_DAY),
  );
  const db = await getDatabase();
  await db.transactionAsync((tx) => {
    for (const drill of drills) insertSession(tx, drill);
  });
}
