// Builds single numbers of a question, digit by digit, from the move tables: each digit is a
// move allowed for the digit the running total shows at that place.
import { BOTH_SIGNS, DIRECT_MOVES, digitAt, filterBySign, type MoveTable, type Sign } from "./moves";
import { defaultRandom, pickRandom, type Random } from "./random";

// Gives the moves allowed at one place, from the rod digit there and the place index.
export type PlaceRule = (rod: number, place: number) => readonly number[];

function rodDigits(digits: number, total: number): number[] {
  return Array.from({ length: digits }, (_, place) => digitAt(total, 10 ** place));
}

// A number of `digits` digits, 10^(d-1) to 10^d - 1, negated by a second draw when allowed.
export function randomNumber(digits: number, mayBeNegative: boolean, random: Random = defaultRandom): number {
  const lowest = 10 ** (digits - 1);
  const count = 9 * lowest;
  const value = lowest + Math.min(Math.floor(random() * count), count - 1);
  return mayBeNegative && random() > 0.5 ? -value : value;
}

// Every place reads its rod from the total before this number: a carry made at a lower place
// is deliberately not carried into the higher places. Null when a place allows no move.
export function buildNumberByPlace(
  digits: number,
  total: number,
  sign: Sign,
  rule: PlaceRule,
  random: Random = defaultRandom,
): number | null {
  let magnitude = 0;
  for (let place = 0; place < digits; place += 1) {
    const allowed = rule(digitAt(total, 10 ** place), place);
    if (allowed.length === 0) return null;
    magnitude += Math.abs(pickRandom(allowed, random)) * 10 ** place;
  }
  return sign * magnitude;
}

export function buildNumberWithTable(
  digits: number,
  total: number,
  table: MoveTable,
  signs: readonly Sign[],
  random: Random = defaultRandom,
): number | null {
  const rods = rodDigits(digits, total);
  const usable = signs.filter((sign) => rods.every((rod) => filterBySign(table[rod], sign).length > 0));
  if (usable.length === 0) return null;
  const sign = pickRandom(usable, random);
  return buildNumberByPlace(digits, total, sign, (rod) => filterBySign(table[rod], sign), random);
}

export function buildDirectNumber(
  digits: number,
  total: number,
  signs: readonly Sign[] = BOTH_SIGNS,
  random: Random = defaultRandom,
): number | null {
  return buildNumberWithTable(digits, total, DIRECT_MOVES, signs, random);
}

// A number holding at least one friends move (at the formula place); the other places use a
// friends move where they must, or with a chance of 0.5 where both kinds exist. The formula
// place takes no 0.5 draw.
export function buildFormulaNumber(
  digits: number,
  total: number,
  friends: MoveTable,
  signs: readonly Sign[],
  random: Random = defaultRandom,
): number | null {
  const rods = rodDigits(digits, total);
  const hasFriends = (rod: number, sign: Sign) => filterBySign(friends[rod], sign).length > 0;
  const hasDirect = (rod: number, sign: Sign) => filterBySign(DIRECT_MOVES[rod], sign).length > 0;
  const usable = signs.filter(
    (sign) =>
      rods.every((rod) => hasFriends(rod, sign) || hasDirect(rod, sign)) && rods.some((rod) => hasFriends(rod, sign)),
  );
  if (usable.length === 0) return null;
  const sign = pickRandom(usable, random);
  const formulaPlaces = rods.flatMap((rod, place) => (hasFriends(rod, sign) ? [place] : []));
  const formulaPlace = pickRandom(formulaPlaces, random);
  return buildNumberByPlace(
    digits,
    total,
    sign,
    (rod, place) => {
      const friendsMoves = filterBySign(friends[rod], sign);
      const directMoves = filterBySign(DIRECT_MOVES[rod], sign);
      const useFriends =
        place === formulaPlace || directMoves.length === 0 || (friendsMoves.length > 0 && random() > 0.5);
      return useFriends ? friendsMoves : directMoves;
    },
    random,
  );
}
