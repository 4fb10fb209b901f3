// The choices the set-up form offers, in display order, and the time each speed gives a number.
import type { PracticeFormula, PracticeLevel, PracticeSpeed, PracticeType } from "../store";

export const SPEEDS: readonly PracticeSpeed[] = ["Slower", "Slow", "Normal", "Fast", "Faster"];

export const FORMULAS: readonly PracticeFormula[] = ["None", "All", "Small Friends", "Big Friends", "Mixed Friends"];

export const QUESTION_COUNTS: readonly string[] = ["2", "5", "10", "15", "20", "25", "30"];

export const LEVELS_BY_TYPE: Readonly<Record<PracticeType, readonly PracticeLevel[]>> = {
  Listening: ["Prefoundation", "Foundation", "Construction"],
  Flash: ["Foundation", "Construction"],
};

export const DIGIT_COUNTS: readonly number[] = [1, 2, 3, 4, 5];

export const ROWS_BY_DIGITS: Readonly<Record<number, readonly number[]>> = {
  1: [3, 5, 7, 9, 12, 15, 17, 20, 25, 50],
  2: [3, 5, 7, 9, 12, 15, 17, 20, 25],
  3: [3, 5, 7, 9, 12, 15, 17, 20, 22, 25],
  4: [5, 7, 9, 12, 15, 17, 20, 25],
  5: [5, 7, 9],
};

export const SPEED_MS: Readonly<Record<PracticeSpeed, number>> = {
  Slower: 1000,
  Slow: 800,
  Normal: 500,
  Fast: 300,
  Faster: 100,
};

// A damaged stored speed has no entry; it falls back to "Normal" rather than flashing a
// number for 0 ms.
export function speedMsFor(speed: string): number {
  return Object.hasOwn(SPEED_MS, speed) ? SPEED_MS[speed as PracticeSpeed] : SPEED_MS.Normal;
}
