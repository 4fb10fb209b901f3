// Makes one question (a list of signed numbers and its answer) by random attempts: an attempt
// that breaks a rule is discarded, and after MAX_ATTEMPTS failures the question is refused.
import { BOTH_SIGNS, formulaSigns, friendsTable, type MoveTable, type Sign } from "./moves";
import { buildDirectNumber, buildFormulaNumber, randomNumber } from "./numbers";
import type { FormulaChoice } from "./plans";
import { defaultRandom, shuffle, type Random } from "./random";

// The hardest valid combination the set-up form offers (Mixed Friends, 2 digits x 25 rows)
// succeeds about once in 240 attempts, so 1,000 refused one question in 60 and a third of its
// 30-question drills. At 10,000 such a question is refused about once in 10^18, while a
// combination that cannot be made (Mixed Friends with one digit) is still refused within a
// fraction of a second. failureRateBenchmark.ts prints the figures.
export const MAX_ATTEMPTS = 10_000;
export const UNABLE_TO_GENERATE = "Unable to generate question";

export interface Question {
  numbers: number[];
  answer: number;
}

// Plain random numbers of the digit count; fails as soon as the running total is below 0.
export function generateRandomQuestion(
  digits: number,
  rowCount: number,
  subtraction: boolean,
  random: Random = defaultRandom,
): Question | null {
  const numbers: number[] = [];
  let total = 0;
  for (let row = 0; row < rowCount; row += 1) {
    const number = randomNumber(digits, subtraction, random);
    numbers.push(number);
    total += number;
    if (total < 0) return null;
  }
  return { numbers, answer: total };
}

interface ActiveFormula {
  table: MoveTable | null;
  signs: readonly Sign[];
}

// One attempt. Rows after the first try the active formulas with a chance of 0.6; the last
// row is forced to try them when none has supplied a row yet, and a forced row takes no draw.
export function generateFormulaQuestion(
  digits: number,
  rowCount: number,
  formulas: readonly FormulaChoice[],
  directSigns: readonly Sign[],
  random: Random = defaultRandom,
): Question | null {
  const active: ActiveFormula[] = formulas
    .filter((formulaChoice) => formulaChoice.formula !== "None")
    .map((formulaChoice) => ({
      table: friendsTable(formulaChoice.formula),
      signs: formulaSigns(formulaChoice.formula, formulaChoice.subtraction),
    }));
  const numbers: number[] = [];
  let total = 0;
  let formulaUsed = false;
  for (let row = 0; row < rowCount; row += 1) {
    const forced = active.length > 0 && row > 0 && !formulaUsed && row === rowCount - 1;
    const triesFormulas = active.length > 0 && row > 0 && (forced || random() > 0.4);
    let number: number | null = null;
    if (triesFormulas) {
      for (const formula of shuffle(active, random)) {
        number = formula.table && buildFormulaNumber(digits, total, formula.table, formula.signs, random);
        if (number !== null) {
          formulaUsed = true;
          break;
        }
      }
    }
    number ??= buildDirectNumber(digits, total, directSigns, random);
    if (number === null) return null;
    numbers.push(number);
    total += number;
    if (total < 0) return null;
  }
  if (active.length > 0 && !formulaUsed) return null;
  return { numbers, answer: total };
}

// One whole question, made from its first row; null when it breaks a rule on the way.
export function attemptQuestion(
  digits: number,
  rowCount: number,
  formulas: readonly FormulaChoice[],
  random: Random = defaultRandom,
): Question | null {
  const only = formulas.length === 1 ? formulas[0] : null;
  // A lone "None" needs no branch of its own: "None" entries are never active formulas.
  return only?.formula === "All"
    ? generateRandomQuestion(digits, rowCount, only.subtraction, random)
    : generateFormulaQuestion(digits, rowCount, formulas, BOTH_SIGNS, random);
}

// Rejection at the question level: a dead end discards the whole question and starts it again,
// so the questions that come out follow the same distribution whatever the bound.
export function generateQuestion(
  digits: number,
  rowCount: number,
  formulas: readonly FormulaChoice[],
  random: Random = defaultRandom,
): Question {
  for (let tries = 0; tries < MAX_ATTEMPTS; tries += 1) {
    const question = attemptQuestion(digits, rowCount, formulas, random);
    if (question) return question;
  }
  throw new Error(UNABLE_TO_GENERATE);
}
