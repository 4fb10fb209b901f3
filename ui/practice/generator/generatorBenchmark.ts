// Generator benchmark (prints figures; run with `node_modules/.bin/tsx` from the repository
// root): time to build the largest drills, median and worst over BENCH_RUNS runs (default 20).
import type { PracticeSettings } from "../../store";
import { buildPracticeQuestions } from "./build";

const DRILLS: [string, PracticeSettings][] = [
  [
    "Listening Construction × 30",
    { mode: "Structured", level: "Construction", practiceType: "Listening", numQuestions: 30, speed: "Normal" },
  ],
  [
    "Listening Foundation × 30",
    { mode: "Structured", level: "Foundation", practiceType: "Listening", numQuestions: 30, speed: "Normal" },
  ],
  [
    "Flash Construction × 30",
    { mode: "Structured", level: "Construction", practiceType: "Flash", numQuestions: 30, speed: "Normal" },
  ],
  [
    "Custom Mixed Friends 2 digits × 25 rows × 30",
    {
      mode: "Custom",
      practiceType: "Listening",
      digits: 2,
      rows: [25],
      formula: "Mixed Friends",
      subtraction: false,
      numQuestions: 30,
      speed: "Normal",
    },
  ],
];

const runs = Number(process.env.BENCH_RUNS ?? 20);
console.log(`Question generator, ${runs} runs each (ms)`);
for (const [name, settings] of DRILLS) {
  const times: number[] = [];
  let refused = 0;
  let questions = 0;
  for (let i = 0; i < runs; i += 1) {
    const started = performance.now();
    try {
      questions = buildPracticeQuestions(settings).questions.length;
    } catch {
      refused += 1;
    }
    times.push(performance.now() - started);
  }
  times.sort((a, b) => a - b);
  const median = times[Math.floor(times.length / 2)];
  console.log(
    `${name.padEnd(46)} median ${median.toFixed(1)} max ${times.at(-1)!.toFixed(1)} questions ${questions} refused ${refused}/${runs}`,
  );
}
