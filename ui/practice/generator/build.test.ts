import { describe, expect, it } from "vitest";
import type { CustomPracticeSettings, PracticeSettings } from "../../store";
import { customSettings } from "../../store/testing/store";
import { buildPracticeQuestions } from "./build";
import { seededRandom } from "./random";

function structured(practiceType: string, level: string, numQuestions: number): PracticeSettings {
  return { mode: "Structured", level, practiceType, numQuestions, speed: "Normal" } as PracticeSettings;
}

const custom = (fields: Partial<CustomPracticeSettings>) =>
  customSettings({ practiceType: "Listening", numQuestions: 1, ...fields });

const build = (settings: PracticeSettings) => buildPracticeQuestions(settings, seededRandom(7));

describe("buildPracticeQuestions", () => {
  it("Flash Foundation × 2: 52 questions, round 1 first with rows 3, 3, 5, 5, 7, 7 of positive single digits", () => {
    const { questions, rounds } = build(structured("Flash", "Foundation", 2));
    expect(questions).toHaveLength(52);
    expect(rounds.slice(0, 7)).toEqual([1, 1, 1, 1, 1, 1, 2]);
    expect(questions.slice(0, 6).map((q) => q.length)).toEqual([3, 3, 5, 5, 7, 7]);
    expect(
      questions
        .slice(0, 6)
        .flat()
        .every((n) => n >= 1 && n <= 9),
    ).toBe(true);
  });

  it("Listening Prefoundation × 1: the rounds of its 25 row entries", () => {
    expect(build(structured("Listening", "Prefoundation", 1)).rounds).toEqual([
      1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 5, 5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9,
    ]);
  });

  it("Listening Construction round 7: three-digit 9 and 12 rows, then one-digit 50 rows", () => {
    const { questions, rounds } = build(structured("Listening", "Construction", 1));
    const round7 = questions.filter((_, i) => rounds[i] === 7);
    expect(round7.map((q) => [q.length, String(Math.abs(q[0])).length])).toEqual([
      [9, 3],
      [12, 3],
      [50, 1],
    ]);
  });

  it.each([
    ["Custom rows [7, 3] × 2", custom({ rows: [7, 3], numQuestions: 2 }), [7, 7, 3, 3], [1, 1, 1, 1]],
    ["Flash at an unknown level takes Construction", structured("Flash", "Xyz", 1), 33, null],
    ["Flash Construction × 1", structured("Flash", "Construction", 1), 33, null],
    ["Listening Foundation × 3", structured("Listening", "Foundation", 3), 78, null],
  ] as const)("%s", (_, settings, expectedRows, expectedRounds) => {
    const { questions, rounds } = build(settings);
    expect(rounds).toHaveLength(questions.length);
    if (typeof expectedRows === "number") expect(questions).toHaveLength(expectedRows);
    else expect(questions.map((q) => q.length)).toEqual(expectedRows);
    if (expectedRounds) expect(rounds).toEqual(expectedRounds);
  });

  it.each([
    ["Custom without rows", custom({ rows: [], formula: "Mixed Friends" }), "Custom practice requires rows"],
    [
      "Flash Prefoundation",
      structured("Flash", "Prefoundation", 2),
      "Flash practice does not support Prefoundation level",
    ],
    ["Mixed Friends with one digit", custom({ formula: "Mixed Friends" }), "Unable to generate question"],
    ["a Listening level without a plan", structured("Listening", "Xyz", 1), 'Listening practice has no level "Xyz"'],
  ] as const)("refuses %s", (_, settings, message) => {
    expect(() => build(settings)).toThrow(new Error(message));
  });

  it("gives whole numbers with a source at the edge of [0, 1)", () => {
    const { questions } = buildPracticeQuestions(structured("Flash", "Foundation", 1), () => 0.9999999999);
    expect(questions.flat().every((n) => Number.isInteger(n))).toBe(true);
    expect(questions[0]).toEqual([9, 9, 9]);
  });
});
