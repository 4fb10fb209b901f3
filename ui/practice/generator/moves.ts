// Abacus move tables: for each digit 0..9 a rod can show, the one-digit changes that can be
// made on it directly or with one of the friends formulas, in their stored order.
export type Sign = 1 | -1;
export type MoveTable = readonly (readonly number[])[];

export const BOTH_SIGNS: readonly Sign[] = [1, -1];

export const DIRECT_MOVES: MoveTable = [
  [1, 2, 3, 4, 5, 6, 7, 8, 9],
  [-1, 1, 2, 3, 5, 6, 7, 8],
  [-2, -1, 1, 2, 5, 6, 7],
  [-3, -2, -1, 1, 5, 6],
  [-4, -3, -2, -1, 5],
  [-5, 1, 2, 3, 4],
  [-6, -5, -1, 1, 2, 3],
  [-7, -6, -5, -2, -1, 1, 2],
  [-8, -7, -6, -5, -3, -2, -1, 1],
  [-9, -8, -7, -6, -5, -4, -3, -2, -1],
];

export const SMALL_FRIENDS_MOVES: MoveTable = [
  [],
  [4],
  [3, 4],
  [2, 3, 4],
  [1, 2, 3, 4],
  [-1, -2, -3, -4],
  [-2, -3, -4],
  [-3, -4],
  [-4],
  [],
];

export const BIG_FRIENDS_MOVES: MoveTable = [
  [-1, -2, -3, -4, -5, -6, -7, -8, -9],
  [-2, -3, -4, -5, -7, -8, -9, 9],
  [-3, -4, -5, -8, -9, 8, 9],
  [-4, -5, -9, 7, 8, 9],
  [-5, 6, 7, 8, 9],
  [-6, -7, -8, -9, 5, 6, 7, 8, 9],
  [-7, -8, -9, 4, 5, 6, 7, 8, 9],
  [-8, -9, 3, 4, 5, 6, 7, 8, 9],
  [-9, 2, 3, 4, 5, 6, 7, 8, 9],
  [1, 2, 3, 4, 5, 6, 7, 8, 9],
];

export const MIXED_FRIENDS_MOVES: MoveTable = [[], [-6], [-6, -7], [-6, -7, -8], [-6, -7, -8, -9], [], [], [], [], []];

const FRIENDS_TABLES: Readonly<Record<string, MoveTable>> = {
  "Small Friends": SMALL_FRIENDS_MOVES,
  "Big Friends": BIG_FRIENDS_MOVES,
  "Mixed Friends": MIXED_FRIENDS_MOVES,
};

export function friendsTable(formula: string): MoveTable | null {
  return Object.hasOwn(FRIENDS_TABLES, formula) ? FRIENDS_TABLES[formula] : null;
}

// The signs a formula's rows may take. Mixed Friends moves always borrow, so its rows are
// negative whatever the subtraction switch says.
export function formulaSigns(formula: string, subtraction: boolean): readonly Sign[] {
  if (formula === "Mixed Friends") return [-1];
  return subtraction ? BOTH_SIGNS : [1];
}

// The digit a rod shows at the given place value (1, 10, 100, ...).
export function digitAt(total: number, placeValue: number): number {
  return Math.trunc(Math.abs(total) / placeValue) % 10;
}

export function filterBySign(moves: readonly number[], sign: Sign): number[] {
  return moves.filter((move) => Math.sign(move) === sign);
}
