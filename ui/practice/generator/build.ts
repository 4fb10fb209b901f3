// Turns one practice record into the whole ordered question list of a drill, with the round
// number of every question. Throws with the message a student is shown; never returns a part.
import type { CustomPracticeSettings, PracticeSettings } from "../../store";
import {
  FLASH_CONSTRUCTION_PLAN,
  FLASH_FOUNDATION_PLAN,
  listeningPlanFor,
  type FormulaChoice,
  type Plan,
  type RoundPlan,
} from "./plans";
import { generateQuestion } from "./questions";
import { defaultRandom, type Random } from "./random";

export interface PracticeQuestions {
  questions: number[][];
  rounds: number[];
}

const FLASH_FORMULAS: readonly FormulaChoice[] = [{ formula: "All", subtraction: false }];

function expandPlan(
  plan: Plan,
  numQuestions: number,
  formulasOf: (round: RoundPlan) => readonly FormulaChoice[],
  random: Random,
): PracticeQuestions {
  const result: PracticeQuestions = { questions: [], rounds: [] };
  plan.forEach((round, index) => {
    const formulas = formulasOf(round);
    for (const exercise of round.exercises) {
      for (const rowCount of exercise.rows) {
        for (let n = 0; n < numQuestions; n += 1) {
          result.questions.push(generateQuestion(exercise.digits, rowCount, formulas, random).numbers);
          result.rounds.push(index + 1);
        }
      }
    }
  });
  return result;
}

export function expandFlashPlan(plan: Plan, numQuestions: number, random: Random = defaultRandom): PracticeQuestions {
  return expandPlan(plan, numQuestions, () => FLASH_FORMULAS, random);
}

export function expandListeningPlan(
  plan: Plan,
  numQuestions: number,
  random: Random = defaultRandom,
): PracticeQuestions {
  return expandPlan(plan, numQuestions, (round) => round.formulas ?? [], random);
}

export function generateStructuredQuestions(
  level: string,
  practiceType: string,
  numQuestions: number,
  random: Random = defaultRandom,
): PracticeQuestions {
  if (practiceType === "Listening") return expandListeningPlan(listeningPlanFor(level), numQuestions, random);
  if (level === "Prefoundation") throw new Error("Flash practice does not support Prefoundation level");
  const plan = level === "Foundation" ? FLASH_FOUNDATION_PLAN : FLASH_CONSTRUCTION_PLAN;
  return expandFlashPlan(plan, numQuestions, random);
}

export function generateCustomQuestions(
  settings: CustomPracticeSettings,
  random: Random = defaultRandom,
): PracticeQuestions {
  if (settings.rows.length === 0) throw new Error("Custom practice requires rows");
  const formulas: FormulaChoice[] = [{ formula: settings.formula, subtraction: settings.subtraction }];
  // One round of one exercise: every question is round 1, row counts in the record's order.
  const plan: Plan = [{ exercises: [{ digits: settings.digits, rows: settings.rows }] }];
  return expandPlan(plan, settings.numQuestions, () => formulas, random);
}

export function buildPracticeQuestions(settings: PracticeSettings, random: Random = defaultRandom): PracticeQuestions {
  if (settings.mode === "Custom") return generateCustomQuestions(settings, random);
  return generateStructuredQuestions(settings.level, settings.practiceType, settings.numQuestions, random);
}
