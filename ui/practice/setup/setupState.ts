// The set-up form's choices: their start from the stored settings, how each press changes
// them, and the practice record Start hands over (keys in their stored order).
import type {
  PracticeFormula,
  PracticeLevel,
  PracticeMode,
  PracticeSettings,
  PracticeSpeed,
  PracticeType,
  UserSettings,
} from "../../store";
import { ROWS_BY_DIGITS } from "../options";

export interface SetupState {
  mode: PracticeMode;
  level: PracticeLevel;
  speed: PracticeSpeed;
  numQuestions: number;
  digits: number;
  rows: number[];
  formula: PracticeFormula;
  subtraction: boolean;
}

export type SetupChoice =
  | { kind: "mode"; mode: PracticeMode }
  | { kind: "level"; level: PracticeLevel }
  | { kind: "speed"; speed: PracticeSpeed }
  | { kind: "count"; count: number }
  | { kind: "digits"; digits: number }
  | { kind: "row"; rows: number }
  | { kind: "formula"; formula: PracticeFormula }
  | { kind: "subtraction" };

export const DEFAULT_QUESTION_COUNT = 5;

// The leading integer of the stored text; no integer, 0, or a count outside 1..30 (only a
// damaged value can hold one) give the default.
export function parseQuestionCount(text: string): number {
  const count = Number.parseInt(text, 10);
  return Number.isNaN(count) || count < 1 || count > 30 ? DEFAULT_QUESTION_COUNT : count;
}

// Stored level and speed are taken as they are, even when no option matches them.
export function initialSetup(type: PracticeType, settings: UserSettings): SetupState {
  const listening = type === "Listening";
  const level = listening ? settings.listening_level : settings.flash_level;
  const speed = listening ? settings.listening_speed : settings.flash_speed;
  return {
    mode: "Structured",
    level: (level || (listening ? "Prefoundation" : "Foundation")) as PracticeLevel,
    speed: (speed || "Normal") as PracticeSpeed,
    numQuestions: parseQuestionCount(listening ? settings.listening_questions : settings.flash_questions),
    digits: 1,
    rows: [3, 5, 7],
    formula: "None",
    // The Settings page's Listening default; Flash has no subtraction.
    subtraction: listening && settings.listening_subtraction,
  };
}

export function chooseSetup(state: SetupState, choice: SetupChoice): SetupState {
  switch (choice.kind) {
    case "mode":
      return { ...state, mode: choice.mode };
    case "level":
      return { ...state, level: choice.level };
    case "speed":
      return { ...state, speed: choice.speed };
    case "count":
      return { ...state, numQuestions: choice.count };
    case "digits":
      return { ...state, digits: choice.digits, rows: [ROWS_BY_DIGITS[choice.digits][0]] };
    case "row":
      return {
        ...state,
        rows: state.rows.includes(choice.rows)
          ? state.rows.filter((rows) => rows !== choice.rows)
          : [...state.rows, choice.rows],
      };
    case "formula":
      return { ...state, formula: choice.formula };
    case "subtraction":
      return { ...state, subtraction: !state.subtraction };
  }
}

export function toRecord(type: PracticeType, state: SetupState): PracticeSettings {
  if (state.mode === "Structured") {
    return {
      mode: "Structured",
      level: state.level,
      practiceType: type,
      numQuestions: state.numQuestions,
      speed: state.speed,
    };
  }
  const listening = type === "Listening";
  return {
    mode: "Custom",
    practiceType: type,
    digits: state.digits,
    rows: [...state.rows],
    formula: listening ? state.formula : "None",
    subtraction: listening ? state.subtraction : false,
    numQuestions: state.numQuestions,
    speed: state.speed,
  };
}
