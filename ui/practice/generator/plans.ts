// The curriculum: one round plan per practice type and level. A round's number is its
// 1-based position in its plan; Listening rounds also name the formulas they exercise.

// A formula chosen for a round or a Custom drill, and whether its rows may subtract.
export interface FormulaChoice {
  formula: string;
  subtraction: boolean;
}

export interface Exercise {
  digits: number;
  rows: readonly number[];
}

export interface RoundPlan {
  exercises: readonly Exercise[];
  formulas?: readonly FormulaChoice[];
}

export type Plan = readonly RoundPlan[];

export const LEVELS = ["Prefoundation", "Foundation", "Construction"] as const;

const FOUNDATION_EXERCISES: readonly (readonly Exercise[])[] = [
  [{ digits: 1, rows: [3, 5, 7] }],
  [{ digits: 1, rows: [9, 12, 15] }],
  [{ digits: 2, rows: [3, 5, 7] }],
  [{ digits: 1, rows: [20, 25] }],
  [{ digits: 2, rows: [9, 12, 15] }],
  [{ digits: 2, rows: [20, 25] }],
  [{ digits: 3, rows: [3, 5, 7] }],
  [{ digits: 3, rows: [9, 12, 15] }],
  [{ digits: 3, rows: [17, 20, 22, 25] }],
];

const CONSTRUCTION_EXERCISES: readonly (readonly Exercise[])[] = [
  [{ digits: 1, rows: [5, 7, 9, 12, 15] }],
  [{ digits: 2, rows: [5, 7] }],
  [{ digits: 1, rows: [17, 20] }],
  [{ digits: 2, rows: [9, 12, 15] }],
  [{ digits: 3, rows: [5, 7] }],
  [{ digits: 2, rows: [17, 20] }],
  [
    { digits: 3, rows: [9, 12] },
    { digits: 1, rows: [50] },
  ],
  [{ digits: 4, rows: [5, 7] }],
  [{ digits: 3, rows: [15, 17, 20] }],
  [{ digits: 4, rows: [9, 12, 15, 17] }],
  [{ digits: 4, rows: [20, 25] }],
  [{ digits: 5, rows: [5, 7, 9] }],
];

// Every Listening Foundation and Construction round drills the same three formulas.
const LISTENING_FORMULAS: readonly FormulaChoice[] = [
  { formula: "Small Friends", subtraction: true },
  { formula: "Big Friends", subtraction: false },
  { formula: "Mixed Friends", subtraction: false },
];

function flashPlan(rounds: readonly (readonly Exercise[])[]): Plan {
  return rounds.map((exercises) => ({ exercises }));
}

function listeningPlan(rounds: readonly (readonly Exercise[])[]): Plan {
  return rounds.map((exercises) => ({
    exercises,
    formulas: LISTENING_FORMULAS,
  }));
}

export const FLASH_FOUNDATION_PLAN: Plan = flashPlan(FOUNDATION_EXERCISES);
export const LISTENING_FOUNDATION_PLAN: Plan = listeningPlan(FOUNDATION_EXERCISES);
export const FLASH_CONSTRUCTION_PLAN: Plan = flashPlan(CONSTRUCTION_EXERCISES);
export const LISTENING_CONSTRUCTION_PLAN: Plan = listeningPlan(CONSTRUCTION_EXERCISES);

function prefoundationRound(digits: number, rows: number[], formula: string, subtraction: boolean): RoundPlan {
  return {
    exercises: [{ digits, rows }],
    formulas: [{ formula, subtraction }],
  };
}

export const LISTENING_PREFOUNDATION_PLAN: Plan = [
  prefoundationRound(1, [3, 5, 7], "None", false),
  prefoundationRound(1, [9, 12, 15], "None", false),
  prefoundationRound(1, [5, 7, 9], "Small Friends", false),
  prefoundationRound(1, [12, 15], "Small Friends", false),
  prefoundationRound(1, [7, 9, 12], "Small Friends", true),
  prefoundationRound(2, [3, 5, 7], "Small Friends", false),
  prefoundationRound(2, [3, 5, 7], "Small Friends", true),
  prefoundationRound(2, [9, 12, 15], "Small Friends", true),
  prefoundationRound(2, [17, 20], "Small Friends", true),
];

const LISTENING_PLANS: Readonly<Record<string, Plan>> = {
  Prefoundation: LISTENING_PREFOUNDATION_PLAN,
  Foundation: LISTENING_FOUNDATION_PLAN,
  Construction: LISTENING_CONSTRUCTION_PLAN,
};

// Only the names of LEVELS have a Listening plan; any other name is refused with a message
// that the drill runner can show.
export function listeningPlanFor(level: string): Plan {
  if (!Object.hasOwn(LISTENING_PLANS, level)) throw new Error(`Listening practice has no level "${level}"`);
  return LISTENING_PLANS[level];
}
