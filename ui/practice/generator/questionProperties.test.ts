// The rules every generated drill keeps, over many seeds (fast-check prints a replayable seed).
// Each check names its rule, so a failure says which one broke.
import fc from "fast-check";
import { describe, expect, it } from "vitest";
import type { CustomPracticeSettings, PracticeSettings } from "../../store";
import { customSettings } from "../../store/testing/store";
import { FORMULAS, ROWS_BY_DIGITS } from "../options";
import { buildPracticeQuestions, type PracticeQuestions } from "./build";
import { DIRECT_MOVES, digitAt, formulaSigns, friendsTable } from "./moves";
import { FLASH_CONSTRUCTION_PLAN, FLASH_FOUNDATION_PLAN, listeningPlanFor, type FormulaChoice } from "./plans";
import { generateQuestion } from "./questions";
import { seededRandom } from "./random";

interface Block {
  digits: number;
  rows: number;
  round: number;
  formulas: readonly FormulaChoice[];
}

// The (digits, row count, round, formulas) of each block of numQuestions questions.
function expectedBlocks(settings: PracticeSettings): Block[] {
  if (settings.mode === "Custom") {
    const formulas = [{ formula: settings.formula, subtraction: settings.subtraction }];
    return settings.rows.map((rows) => ({ digits: settings.digits, rows, round: 1, formulas }));
  }
  const listening = settings.practiceType === "Listening";
  const plan = listening
    ? listeningPlanFor(settings.level)
    : settings.level === "Foundation"
      ? FLASH_FOUNDATION_PLAN
      : FLASH_CONSTRUCTION_PLAN;
  return plan.flatMap((round, index) =>
    round.exercises.flatMap((exercise) =>
      exercise.rows.map((rows) => ({
        digits: exercise.digits,
        rows,
        round: index + 1,
        formulas: listening ? (round.formulas ?? []) : [{ formula: "All", subtraction: false }],
      })),
    ),
  );
}

const digitsOf = (n: number, d: number) => Array.from({ length: d }, (_, p) => digitAt(n, 10 ** p));

// Checks one question against the properties that hold for every question of its block.
function checkQuestion(question: number[], block: Block) {
  const { digits, formulas } = block;
  expect(question, "the block's row count").toHaveLength(block.rows);
  for (const x of question) {
    expect(Math.abs(x), "exactly the digit count").toBeGreaterThanOrEqual(10 ** (digits - 1));
    expect(Math.abs(x), "exactly the digit count").toBeLessThanOrEqual(10 ** digits - 1);
  }
  let total = 0;
  for (const x of question) {
    total += x;
    expect(total, "no running total below 0").toBeGreaterThanOrEqual(0);
  }
  const lone = formulas.length === 1 ? formulas[0].formula : null;
  if (lone === "All") {
    const onlyAdds = question.every((x) => x > 0);
    if (!formulas[0].subtraction) expect(onlyAdds, '"All" without subtraction only adds').toBe(true);
    return;
  }
  const active = formulas.filter((f) => f.formula !== "None");
  let friendsRows = 0;
  total = 0;
  question.forEach((x, row) => {
    const sign = Math.sign(x);
    const places = digitsOf(x, digits);
    const noZero = places.every((digit) => digit >= 1 && digit <= 9);
    expect(noZero, 'no digit 0 outside "All"').toBe(true);
    const owners = new Set<FormulaChoice>();
    places.forEach((digit, p) => {
      const rod = digitAt(total, 10 ** p);
      const move = sign * digit;
      if (DIRECT_MOVES[rod].includes(move)) return;
      const owner = active.filter((f) => friendsTable(f.formula)![rod].includes(move));
      expect(
        owner.length,
        `every move is direct or of an active formula: row ${row} place ${p}: ${move} on rod ${rod}`,
      ).toBeGreaterThan(0);
      owners.add(owner[0]);
    });
    if (owners.size > 0) {
      expect(row, "the first row takes no formula").toBeGreaterThan(0);
      const formulaNames = new Set([...owners].map((f) => f.formula));
      expect(formulaNames.size, "one formula per row").toBe(1);
      const formulaChoice = [...owners][0];
      const allowed = formulaSigns(formulaChoice.formula, formulaChoice.subtraction);
      expect(allowed, "a sign the formula allows").toContain(sign);
      friendsRows += 1;
    }
    total += x;
    if (lone === "None" || lone === "Small Friends") {
      expect(total, `"${lone}" never carries`).toBeLessThanOrEqual(10 ** digits - 1);
    }
  });
  if (active.length > 0) expect(friendsRows, "a question of formulas uses one").toBeGreaterThan(0);
}

function checkDrill(settings: PracticeSettings, result: PracticeQuestions) {
  const blocks = expectedBlocks(settings);
  const n = settings.numQuestions;
  expect(result.questions, "numQuestions per row entry").toHaveLength(blocks.length * n);
  expect(result.rounds, "a round per question").toHaveLength(result.questions.length);
  blocks.forEach((block, k) => {
    for (let j = 0; j < n; j += 1) {
      expect(result.rounds[k * n + j], "the round of its block").toBe(block.round);
      checkQuestion(result.questions[k * n + j], block);
    }
  });
}

const customArbOf = (digitsArb: fc.Arbitrary<number>, formulaArb: fc.Arbitrary<string>) =>
  digitsArb.chain((digits) =>
    fc.record({
      mode: fc.constant("Custom" as const),
      practiceType: fc.constantFrom("Listening" as const, "Flash" as const),
      digits: fc.constant(digits),
      rows: fc.shuffledSubarray([...ROWS_BY_DIGITS[digits]], { minLength: 1 }),
      formula: formulaArb,
      subtraction: fc.boolean(),
      numQuestions: fc.integer({ min: 1, max: 2 }),
      speed: fc.constant("Normal" as const),
    }),
  ) as fc.Arbitrary<CustomPracticeSettings>;

const customArb = customArbOf(fc.integer({ min: 1, max: 5 }), fc.constantFrom(...FORMULAS));
const cannotBeMade = (settings: PracticeSettings) =>
  settings.mode === "Custom" && settings.formula === "Mixed Friends" && settings.digits === 1;
// Refusing takes every attempt, so the one combination that cannot be made has a test of its own.
const makeableCustomArb = customArb.filter((settings) => !cannotBeMade(settings));
const oneDigitMixedArb = customArbOf(fc.constant(1), fc.constant("Mixed Friends"));

const structuredArb = fc
  .constantFrom(
    ["Listening", "Prefoundation"],
    ["Listening", "Foundation"],
    ["Listening", "Construction"],
    ["Flash", "Foundation"],
    ["Flash", "Construction"],
  )
  .map(
    ([practiceType, level]) =>
      ({ mode: "Structured", level, practiceType, numQuestions: 1, speed: "Normal" }) as PracticeSettings,
  );

const seedArb = fc.integer({ min: 0, max: 2 ** 31 - 1 });

// Only one-digit Mixed Friends cannot be made; every other drill must be.
function buildOrRefuse(settings: PracticeSettings, seed: number): PracticeQuestions | null {
  const impossible = cannotBeMade(settings);
  try {
    const result = buildPracticeQuestions(settings, seededRandom(seed));
    expect(impossible, "one-digit Mixed Friends must be refused").toBe(false);
    return result;
  } catch (error) {
    expect(impossible, String(error)).toBe(true);
    expect(error).toEqual(new Error("Unable to generate question"));
    return null;
  }
}

describe("generated drills", () => {
  it("Custom drills keep every rule of their blocks", () => {
    fc.assert(
      fc.property(makeableCustomArb, seedArb, (settings, seed) => {
        checkDrill(settings, buildOrRefuse(settings, seed)!);
      }),
      { numRuns: 300 },
    );
  });

  it('one-digit Mixed Friends is refused with "Unable to generate question", whatever the rows', () => {
    fc.assert(
      fc.property(oneDigitMixedArb, seedArb, (settings, seed) => {
        expect(buildOrRefuse(settings, seed)).toBeNull();
      }),
      { numRuns: 5 },
    );
  });

  it("Structured drills keep every rule of their plan's blocks", () => {
    fc.assert(
      fc.property(structuredArb, seedArb, (settings, seed) => {
        checkDrill(settings, buildOrRefuse(settings, seed)!);
      }),
      { numRuns: 40 },
    );
  });

  it("the same seed gives the same drill", () => {
    fc.assert(
      fc.property(fc.oneof(customArb, structuredArb), seedArb, (settings, seed) => {
        expect(buildOrRefuse(settings, seed)).toEqual(buildOrRefuse(settings, seed));
      }),
      { numRuns: 50 },
    );
  });

  it("a question's reported answer is the sum of its numbers", () => {
    const formulaArb = fc
      .constantFrom(...FORMULAS)
      .chain((formula) => fc.record({ formula: fc.constant(formula), subtraction: fc.boolean() }));
    fc.assert(
      fc.property(
        fc.integer({ min: 2, max: 5 }),
        fc.integer({ min: 3, max: 9 }),
        formulaArb,
        seedArb,
        (d, n, formulaChoice, seed) => {
          const question = generateQuestion(d, n, [formulaChoice], seededRandom(seed));
          expect(question.answer).toBe(question.numbers.reduce((a, b) => a + b, 0));
        },
      ),
      { numRuns: 200 },
    );
  });

  // The hardest valid combination: each question succeeds about once in 240 attempts, so a
  // bound too close to that refused about a third of these drills (6 of these 10 at 1,000).
  it.each(Array.from({ length: 10 }, (_, i) => i + 1))(
    "a Mixed Friends drill of 2 digits x 25 rows x 30 questions is made with seed %i",
    (seed) => {
      const settings = customSettings({
        practiceType: "Listening",
        digits: 2,
        rows: [25],
        formula: "Mixed Friends",
        numQuestions: 30,
      });
      checkDrill(settings, buildOrRefuse(settings, seed)!);
    },
  );
});
