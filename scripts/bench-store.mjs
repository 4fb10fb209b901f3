#!/usr/bin/env node
// Benchmark of the local practice store (--node mode): the real store modules and the real sql.js
// under Node, over a storage stand-in with WebKit's 5 MiB accounting. Prints tab-separated tables
// with the targets beside the figures; asserts nothing.
//   node scripts/bench-store.mjs [--node] [--quick] [--capacity]
//   --quick     fewer runs and histories (a smoke run)
//   --capacity  count the sessions that fit by saving one by one (slow); otherwise estimate
import { readFileSync } from "node:fs";
import { resolve } from "node:path";
import { runnerImport } from "vite";

const root = resolve(import.meta.dirname, "..");
const args = new Set(process.argv.slice(2));
if (args.has("--real")) {
  console.error("bench-store: only --node mode is available; the in-engine page is not built yet");
  process.exit(2);
}
const quick = args.has("--quick");

globalThis.__sqlWasmBinary = new Uint8Array(readFileSync(resolve(root, "node_modules/sql.js/dist/sql-wasm.wasm")));
const load = async (path) =>
  (await runnerImport(resolve(root, path), { configFile: false, root, logLevel: "error" })).module;
const bench = await load("ui/store/bench/measure.ts");
const { DRILL_KINDS, SEEDED_DEFAULT_DRILL } = await load("ui/store/bench/histories.ts");
const { buildPracticeQuestions } = await load("ui/practice/index.ts");

const ms = (value) => (value === null ? "-" : value.toFixed(1));
const table = (title, header, rows) => {
  console.log(`\n# ${title}`);
  console.log(header.join("\t"));
  for (const row of rows) console.log(row.join("\t"));
};

const sizes = quick ? [10, 150] : [10, 100, 150, 185, 1000];
const options = quick
  ? { runs: 3, progressRuns: 5, perStatementRuns: 1 }
  : { runs: 9, progressRuns: 30, perStatementRuns: 3 };

console.log(`store benchmark (node ${process.version}, sql.js 1.17.0), drill: ${SEEDED_DEFAULT_DRILL.name}`);
console.log(`quota ${bench.MAX_IMAGE_CHARS} characters for the image value`);

const figures = [];
for (const n of sizes) {
  process.stderr.write(`history of ${n} sessions...\n`);
  figures.push(await bench.measureHistory(buildPracticeQuestions, SEEDED_DEFAULT_DRILL, n, options));
}

table(
  `1. save of one drill, sound form (one transaction, one export, one setItem); median of ${options.runs}; target < 100 ms at 150 (real engine)`,
  ["sessions", "image bytes", "JSON chars", "total ms", "export ms", "encode ms", "setItem ms", "read-back ms", "note"],
  figures.map((f) => [
    f.sessions,
    f.imageBytes,
    f.jsonChars,
    ms(f.save.total),
    ms(f.save.exportMs),
    ms(f.save.encodeMs),
    ms(f.save.setItemMs),
    ms(f.save.readBackMs),
    f.overQuota ? "history over quota: setItem skipped, saved to an unbounded stand-in" : "",
  ]),
);

table(
  `2. loadProgress per range, ms: cold / median / max of ${options.progressRuns}; target < 50 ms per range at 1000`,
  ["sessions", "7D", "30D", "All"],
  figures.map((f) => [
    f.sessions,
    ...["7D", "30D", "All"].map((r) => `${ms(f.progress[r].cold)} / ${ms(f.progress[r].median)} / ${ms(f.progress[r].max)}`),
  ]),
);

table(
  "3. deleteSession with VACUUM (one transaction, VACUUM, one save), median ms",
  ["sessions", "delete ms"],
  figures.map((f) => [f.sessions, ms(f.deleteWithVacuum)]),
);

table(
  "4. open of the stored image (read, decode, open, version read, one save), median ms",
  ["sessions", "JSON chars", "open ms"],
  figures.map((f) => [f.sessions, f.jsonChars, f.open === null ? "over quota" : ms(f.open)]),
);

table(
  `6. per-statement form (n + 1 saves) beside the sound form; median of ${options.perStatementRuns}; target ratio >= 50 at 150`,
  ["sessions", "per-statement ms", "sound ms", "ratio"],
  figures.map((f) => [
    f.sessions,
    ms(f.perStatementSave),
    ms(f.save.total),
    f.perStatementSave === null ? "over quota" : (f.perStatementSave / f.save.total).toFixed(1),
  ]),
);

table(
  "7. the origin's local-storage use (key + value lengths) after the runs",
  ["sessions", "characters", "of quota"],
  figures.map((f) => [f.sessions, f.originChars, `${((100 * f.originChars) / 5_242_880).toFixed(1)} %`]),
);

const count = args.has("--capacity");
const kinds = quick ? [SEEDED_DEFAULT_DRILL] : DRILL_KINDS;
const capacity = [];
for (const kind of kinds) {
  process.stderr.write(`capacity of ${kind.name}...\n`);
  capacity.push(await bench.measureCapacity(buildPracticeQuestions, kind, count));
}
table(
  `5. capacity in WebKit's 5 MiB quota (${count ? "counted: saved one by one, refused even after VACUUM" : "estimated from 10 saves; --capacity counts"})`,
  ["drill", "answers", "chars per session", "estimate", "counted", "image bytes at the limit"],
  capacity.map((c) => [c.name, c.answers, c.charsPerSession, c.estimate, c.counted ?? "-", c.imageBytesAtLimit ?? "-"]),
);
