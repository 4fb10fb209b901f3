// What the rest of the practice engine uses of the generator: the one entry point and the
// plans the structure page draws.
export { buildPracticeQuestions, type PracticeQuestions } from "./build";
export { FLASH_CONSTRUCTION_PLAN, FLASH_FOUNDATION_PLAN, LEVELS, listeningPlanFor } from "./plans";
export type { Exercise, FormulaChoice, Plan, RoundPlan } from "./plans";
