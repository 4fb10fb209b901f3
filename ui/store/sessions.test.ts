// Saving, reading back and deleting finished drills, with the derived counts.
import { beforeEach, describe, expect, it } from "vitest";
import { getDatabase } from "./database";
import { deleteSession, getSession, saveSession, sessionCounts } from "./sessions";
import type { QuotaStorage } from "./testing/quotaStorage";
import { CUSTOM_LISTENING, FLASH_FOUNDATION, freshStore, makeAnswers, makeSession, storedRows } from "./testing/store";
import type { AnswerResult } from "./types";

let storage: QuotaStorage;

beforeEach(() => {
  storage = freshStore();
});

const answers = (correct: number, wrong: number): AnswerResult[] =>
  makeAnswers(correct + wrong).map((answer, i) => ({ ...answer, correct: i < correct }));

describe("derived counts", () => {
  it.each([
    [1, 8, 13],
    [2, 3, 67],
    [29, 200, 15],
    [57, 200, 29],
    [23, 40, 58],
    [0, 0, 0],
  ])("%i correct of %i answered: accuracy %i", (correct, answered, accuracy) => {
    const counts = sessionCounts(makeSession({ results: answers(correct, answered - correct), total: 250 }));
    expect(counts).toEqual({ answered, correct, missed: answered - correct, remaining: 250 - answered, accuracy });
  });

  it("a drill ended before any answer", async () => {
    const saved = await saveSession(makeSession({ results: [], total: 25, endedEarly: true }));
    expect(saved).toMatchObject({
      answered: 0,
      correct: 0,
      missed: 0,
      remaining: 25,
      accuracy: 0,
      endedEarly: true,
      answers: [],
    });
  });
});

describe("saveSession", () => {
  it("gives the stored session with its answers in order", async () => {
    const result = makeSession({ results: makeAnswers(4) });
    const saved = await saveSession(result);
    expect(saved.answers.map((a) => a.questionIndex)).toEqual([0, 1, 2, 3]);
    expect(saved.answers.every((a) => a.sessionId === saved.id)).toBe(true);
    expect(
      saved.answers.map(({ question, userAnswer, correctAnswer, correct, round }) => ({
        question,
        userAnswer,
        correctAnswer,
        correct,
        round,
      })),
    ).toEqual(result.results);
    expect(saved).toMatchObject({
      startedAt: result.startedAt,
      finishedAt: result.finishedAt,
      durationMs: result.durationMs,
      practiceType: "Flash",
      mode: "Structured",
      speed: "Normal",
      numQuestions: 5,
      total: 4,
      endedEarly: false,
    });
  });

  it.each([
    [
      "Custom",
      CUSTOM_LISTENING,
      null,
      '{"mode":"Custom","practiceType":"Listening","digits":1,"rows":[3,5,7],"formula":"Small Friends","subtraction":true,"numQuestions":2,"speed":"Fast"}',
    ],
    [
      "Structured",
      FLASH_FOUNDATION,
      "Foundation",
      '{"mode":"Structured","level":"Foundation","practiceType":"Flash","numQuestions":5,"speed":"Normal"}',
    ],
  ])("%s: the level column and the exact settings text", async (_mode, settings, level, json) => {
    const saved = await saveSession(makeSession({ settings }));
    expect(saved.level).toBe(level);
    expect(saved.settings).toEqual(settings);
    expect(
      await storedRows(storage, `SELECT level, settings_json FROM practice_sessions WHERE id = ${saved.id}`),
    ).toEqual([[level, json]]);
  });

  it("stores a question as compact JSON", async () => {
    const saved = await saveSession(
      makeSession({ results: [{ question: [7, -2, 5], userAnswer: 10, correctAnswer: 10, correct: true, round: 1 }] }),
    );
    expect(
      await storedRows(storage, `SELECT question_json FROM practice_answers WHERE session_id = ${saved.id}`),
    ).toEqual([["[7,-2,5]"]]);
  });

  it("gives increasing ids to two saves in a row", async () => {
    const first = await saveSession(makeSession());
    const second = await saveSession(makeSession());
    expect(second.id).toBeGreaterThan(first.id);
  });
});

describe("getSession and deleteSession", () => {
  it("a deleted session is gone with every answer", async () => {
    const saved = await saveSession(makeSession());
    await deleteSession(saved.id);
    expect(await getSession(saved.id)).toBeNull();
    expect(await storedRows(storage, `SELECT COUNT(*) FROM practice_answers WHERE session_id = ${saved.id}`)).toEqual([
      [0],
    ]);
  });

  it("an unknown id: null, and a delete that changes nothing", async () => {
    const saved = await saveSession(makeSession());
    expect(await getSession(saved.id + 100)).toBeNull();
    await deleteSession(saved.id + 100);
    expect(await getSession(saved.id)).toEqual(saved);
  });

  it.each([
    ["question_json", "UPDATE practice_answers SET question_json = '[7,' WHERE session_id = ?"],
    ["settings_json", "UPDATE practice_sessions SET settings_json = 'nope' WHERE id = ?"],
  ])("an invalid %s makes getSession reject", async (_column, corrupt) => {
    const saved = await saveSession(makeSession());
    await (await getDatabase()).execAsync(corrupt, [saved.id]);
    await expect(getSession(saved.id)).rejects.toThrow(SyntaxError);
  });
});
