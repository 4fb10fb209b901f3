import { describe, expect, it } from "vitest";
import {
  BIG_FRIENDS_MOVES,
  DIRECT_MOVES,
  MIXED_FRIENDS_MOVES,
  SMALL_FRIENDS_MOVES,
  digitAt,
  filterBySign,
  formulaSigns,
  friendsTable,
} from "./moves";

const TABLES = {
  direct: DIRECT_MOVES,
  small: SMALL_FRIENDS_MOVES,
  big: BIG_FRIENDS_MOVES,
  mixed: MIXED_FRIENDS_MOVES,
};
type Kind = keyof typeof TABLES;

// The class of a move on a rod by bead arithmetic: rod r = 5h + e, move size 5h' + e'.
function isDirect(rod: number, move: number): boolean {
  const [h, e] = [Math.floor(rod / 5), rod % 5];
  const size = Math.abs(move);
  const [h2, e2] = [Math.floor(size / 5), size % 5];
  return move > 0 ? h + h2 <= 1 && e + e2 <= 4 : h >= h2 && e >= e2;
}
function isSmall(rod: number, move: number): boolean {
  return rod + move >= 0 && rod + move <= 9 && !isDirect(rod, move);
}
function beadClass(rod: number, move: number): Kind {
  if (isDirect(rod, move)) return "direct";
  if (isSmall(rod, move)) return "small";
  if (move < 0 && rod + move < 0 && isSmall(rod, 10 + move)) return "mixed";
  return "big";
}

const RODS = [0, 1, 2, 3, 4, 5, 6, 7, 8, 9];
const ALL_MOVES = [-9, -8, -7, -6, -5, -4, -3, -2, -1, 1, 2, 3, 4, 5, 6, 7, 8, 9];

describe("move tables", () => {
  it.each(RODS)("rod %i: the four lists split the 18 moves by bead arithmetic", (rod) => {
    const kinds = Object.keys(TABLES) as Kind[];
    const union = kinds.flatMap((kind) => TABLES[kind][rod]);
    expect([...union].sort((a, b) => a - b)).toEqual(ALL_MOVES);
    for (const move of ALL_MOVES) {
      const owner = kinds.filter((kind) => TABLES[kind][rod].includes(move));
      expect(owner, `move ${move}`).toEqual([beadClass(rod, move)]);
    }
    for (const move of [...DIRECT_MOVES[rod], ...SMALL_FRIENDS_MOVES[rod]]) {
      expect(rod + move).toBeGreaterThanOrEqual(0);
      expect(rod + move).toBeLessThanOrEqual(9);
    }
    for (const move of [...BIG_FRIENDS_MOVES[rod], ...MIXED_FRIENDS_MOVES[rod]]) {
      expect(rod + move < 0 || rod + move > 9).toBe(true);
    }
  });

  it("keeps the stored order and the empty lists", () => {
    expect(DIRECT_MOVES[3]).toEqual([-3, -2, -1, 1, 5, 6]);
    expect(BIG_FRIENDS_MOVES[1]).toEqual([-2, -3, -4, -5, -7, -8, -9, 9]);
    expect(SMALL_FRIENDS_MOVES[5]).toEqual([-1, -2, -3, -4]);
    expect([0, 9].map((rod) => SMALL_FRIENDS_MOVES[rod])).toEqual([[], []]);
    expect([0, 5, 6, 7, 8, 9].every((rod) => MIXED_FRIENDS_MOVES[rod].length === 0)).toBe(true);
    expect(filterBySign(BIG_FRIENDS_MOVES[3], -1)).toEqual([-4, -5, -9]);
    expect(filterBySign(BIG_FRIENDS_MOVES[3], 1)).toEqual([7, 8, 9]);
  });

  it.each([
    ["Small Friends", false, SMALL_FRIENDS_MOVES, [1]],
    ["Small Friends", true, SMALL_FRIENDS_MOVES, [1, -1]],
    ["Big Friends", false, BIG_FRIENDS_MOVES, [1]],
    ["Big Friends", true, BIG_FRIENDS_MOVES, [1, -1]],
    ["Mixed Friends", false, MIXED_FRIENDS_MOVES, [-1]],
    ["Mixed Friends", true, MIXED_FRIENDS_MOVES, [-1]],
    ["None", true, null, [1, -1]],
    ["All", false, null, [1]],
    ["constructor", false, null, [1]],
  ] as const)("%s (subtraction %s): table and signs", (formula, subtraction, table, signs) => {
    expect(friendsTable(formula)).toBe(table);
    expect(formulaSigns(formula, subtraction)).toEqual(signs);
  });

  it.each([
    [37, 1, 7],
    [37, 10, 3],
    [37, 100, 0],
    [-48372, 1000, 8],
    [0, 1, 0],
  ])("digitAt(%i, %i) = %i", (total, place, digit) => {
    expect(digitAt(total, place)).toBe(digit);
  });
});
