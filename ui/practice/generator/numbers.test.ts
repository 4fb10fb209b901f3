import { describe, expect, it } from "vitest";
import { BIG_FRIENDS_MOVES, DIRECT_MOVES, SMALL_FRIENDS_MOVES, digitAt } from "./moves";
import { buildDirectNumber, buildFormulaNumber, buildNumberWithTable, randomNumber } from "./numbers";
import { pickRandom, seededRandom, shuffle } from "./random";

function drawMany(count: number, draw: () => number | null): Set<number | null> {
  return new Set(Array.from({ length: count }, draw));
}

describe("number building", () => {
  it("gives exactly the direct numbers of two digits on a total of 37", () => {
    const random = seededRandom(37);
    const seen = drawMany(2000, () => buildDirectNumber(2, 37, undefined, random));
    const expected = [
      11, 12, 51, 52, 61, 62, -11, -12, -15, -16, -17, -21, -22, -25, -26, -27, -31, -32, -35, -36, -37,
    ];
    expect([...seen].sort()).toEqual([...expected].sort());
  });

  it.each([
    ["both rods block one sign each", 2, 90, [1, -1], null],
    ["rod 9 has no positive direct move", 1, 9, [1], null],
    ["rod 0 has no negative direct move", 1, 10, [-1], null],
  ] as const)("fails when no sign is usable: %s", (_, digits, total, signs, expected) => {
    expect(buildNumberWithTable(digits, total, DIRECT_MOVES, signs, seededRandom(1))).toBe(expected);
  });

  it("keeps only usable signs: one digit on rod 9 is always negative", () => {
    const random = seededRandom(5);
    const seen = drawMany(200, () => buildDirectNumber(1, 19, undefined, random));
    expect([...seen].every((n) => n !== null && n < 0)).toBe(true);
  });

  it("puts a friends move at one place at least, and only moves the rods allow", () => {
    const random = seededRandom(11);
    for (let i = 0; i < 500; i += 1) {
      const total = Math.floor(random() * 1000);
      const number = buildFormulaNumber(3, total, BIG_FRIENDS_MOVES, [1, -1], random);
      if (number === null) continue;
      const sign = Math.sign(number);
      const moves = [0, 1, 2].map((place) => sign * digitAt(number, 10 ** place));
      const rods = [0, 1, 2].map((place) => digitAt(total, 10 ** place));
      const friendsPlaces = moves.filter((move, p) => BIG_FRIENDS_MOVES[rods[p]].includes(move));
      expect(friendsPlaces.length).toBeGreaterThan(0);
      moves.forEach((move, p) => {
        expect([...DIRECT_MOVES[rods[p]], ...BIG_FRIENDS_MOVES[rods[p]]]).toContain(move);
      });
    }
  });

  it.each([
    ["no friends move of the sign anywhere", 1, 0, [1], null],
    ["a place with neither kind of move", 2, 5, [-1], null],
  ] as const)("formula number fails: %s", (_, digits, total, signs, expected) => {
    expect(buildFormulaNumber(digits, total, SMALL_FRIENDS_MOVES, signs, seededRandom(3))).toBe(expected);
  });

  it.each([0, 0.5, 0.9999999999, 1])("stays in range with a source returning %f", (value) => {
    const random = () => value;
    expect(pickRandom(["a", "b", "c"], random)).toBeDefined();
    expect(shuffle([1, 2, 3], random).sort()).toEqual([1, 2, 3]);
    for (const digits of [1, 2, 3, 4, 5]) {
      const n = Math.abs(randomNumber(digits, true, random));
      expect(n).toBeGreaterThanOrEqual(10 ** (digits - 1));
      expect(n).toBeLessThan(10 ** digits);
    }
  });
});
