// Generator failure-rate benchmark (prints figures; run with `node_modules/.bin/tsx` from the
// repository root): how often a valid Custom drill of 30 questions ends in "Unable to generate
// question", for the hardest combinations the set-up form offers (goal: below 1 in 10^6 drills).
//
// Such rates are far too small to count directly, so they come from each combination's success
// rate per attempt p: a question fails when MAX_ATTEMPTS attempts in a row fail, (1 - p)^MAX, and
// a drill when any of its 30 questions does. p is taken at the lower end of its 99.9 % confidence
// interval for the "at most" figure. A run of whole drills checks the model where it can.
import type { CustomPracticeSettings } from "../../store";
import { FORMULAS, ROWS_BY_DIGITS } from "../options";
import { buildPracticeQuestions } from "./build";
import { attemptQuestion, MAX_ATTEMPTS } from "./questions";
import { seededRandom } from "./random";

const QUESTIONS = 30;
const SCAN_ATTEMPTS = Number(process.env.BENCH_SCAN_ATTEMPTS ?? 2000);
const ATTEMPTS = Number(process.env.BENCH_ATTEMPTS ?? 200_000);
const DRILLS = Number(process.env.BENCH_DRILLS ?? 100);
const HARDEST = Number(process.env.BENCH_HARDEST ?? 5);
const Z_999 = 3.29;

interface Combination {
  digits: number;
  rows: number;
  formula: string;
  subtraction: boolean;
}

const random = seededRandom(20_240_601);

function successRate({ digits, rows, formula, subtraction }: Combination, attempts: number): number {
  let made = 0;
  for (let i = 0; i < attempts; i += 1) {
    if (attemptQuestion(digits, rows, [{ formula, subtraction }], random)) made += 1;
  }
  return made / attempts;
}

// 1 - (1 - q)^n without losing a tiny q to rounding.
const anyOf = (q: number, n: number) => -Math.expm1(n * Math.log1p(-q));

const drillFailureRate = (p: number) => anyOf(Math.exp(MAX_ATTEMPTS * Math.log1p(-p)), QUESTIONS);

const lowerBound = (p: number, attempts: number) =>
  Math.max(p - Z_999 * Math.sqrt((p * (1 - p)) / attempts), Number.MIN_VALUE);

function failedDrills(combination: Combination): number {
  const settings: CustomPracticeSettings = {
    mode: "Custom",
    practiceType: "Listening",
    digits: combination.digits,
    rows: [combination.rows],
    formula: combination.formula as CustomPracticeSettings["formula"],
    subtraction: combination.subtraction,
    numQuestions: QUESTIONS,
    speed: "Normal",
  };
  let failed = 0;
  for (let i = 0; i < DRILLS; i += 1) {
    try {
      buildPracticeQuestions(settings, random);
    } catch {
      failed += 1;
    }
  }
  return failed;
}

const combinations: Combination[] = FORMULAS.flatMap((formula) =>
  [false, true].flatMap((subtraction) =>
    Object.entries(ROWS_BY_DIGITS).flatMap(([digits, rowCounts]) =>
      rowCounts.map((rows) => ({ digits: Number(digits), rows, formula, subtraction })),
    ),
  ),
);
const scanned = combinations.map((combination) => ({ combination, p: successRate(combination, SCAN_ATTEMPTS) }));
const impossible = scanned.filter(({ p }) => p === 0).map(({ combination }) => combination);
const hardest = scanned
  .filter(({ p }) => p > 0)
  .sort((a, b) => a.p - b.p)
  .slice(0, HARDEST);

console.log(`Question generator failure rate, ${MAX_ATTEMPTS} attempts per question, ${QUESTIONS} questions per drill`);
console.log(
  `${combinations.length} Custom combinations scanned (${SCAN_ATTEMPTS} attempts each); never made: ` +
    [...new Set(impossible.map((c) => `${c.formula} ${c.digits} digit`))].join(", "),
);
for (const { combination } of hardest) {
  const { digits, rows, formula, subtraction } = combination;
  const p = successRate(combination, ATTEMPTS);
  const atMost = drillFailureRate(lowerBound(p, ATTEMPTS));
  const name = `${formula}${subtraction ? " + subtraction" : ""}, ${digits} digits x ${rows} rows`;
  console.log(
    `${name.padEnd(48)} success per attempt ${p.toExponential(2)}  failure rate per drill ` +
      `${drillFailureRate(p).toExponential(1)} (at most ${atMost.toExponential(1)}, goal ${atMost < 1e-6 ? "met" : "MISSED"})` +
      `  drills run ${DRILLS}, failed ${failedDrills(combination)}`,
  );
}
