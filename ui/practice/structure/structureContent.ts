// The structure page's texts and how it words the generator's plans.
import type { PracticeType } from "../../store";
import {
  FLASH_CONSTRUCTION_PLAN,
  FLASH_FOUNDATION_PLAN,
  listeningPlanFor,
  type Exercise,
  type FormulaChoice,
  type Plan,
} from "../generator";

export const STRUCTURE_INTRO =
  "Each level contains rounds of exercises designed to progressively build your mental math abilities. Numbers are displayed one at a time, add them as you go and submit your answer at the end.";

export const PRACTICE_TYPE_DESCRIPTIONS: Readonly<Record<PracticeType, string>> = {
  Listening: "Numbers are spoken aloud. Listen carefully, calculate in your head, and type your answer when prompted.",
  Flash: "Numbers flash on screen one by one. Watch closely, calculate mentally, and submit your answer.",
};

export const LEVEL_DESCRIPTIONS: Readonly<Record<PracticeType, Readonly<Record<string, string>>>> = {
  Listening: {
    Prefoundation:
      "Single and double-digit addition with no formulas. Introduction to Small Friends for simple carries.",
    Foundation:
      "Single through triple-digit addition and subtraction using Small Friends, Big Friends, and Mixed Friends.",
    Construction: "Mastery-level practice across all digit ranges and formula types.",
  },
  Flash: {
    Foundation: "Visual flash practice progressing from single to triple-digit numbers with increasing row counts.",
    Construction: "Advanced flash exercises with up to 5-digit numbers and high row counts.",
  },
};

export function planFor(type: PracticeType, level: string): Plan {
  if (type === "Listening") return listeningPlanFor(level);
  return level === "Foundation" ? FLASH_FOUNDATION_PLAN : FLASH_CONSTRUCTION_PLAN;
}

export function formulaLabel(formulaChoice: FormulaChoice): string {
  return formulaChoice.subtraction ? `${formulaChoice.formula} (±)` : formulaChoice.formula;
}

export function exerciseLine(exercise: Exercise): string {
  return `${exercise.digits}d × ${exercise.rows.join(", ")} rows`;
}

export function formulaLine(formulas: readonly FormulaChoice[] | undefined): string | null {
  return formulas && formulas.length > 0 ? formulas.map(formulaLabel).join(" · ") : null;
}
