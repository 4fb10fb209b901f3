#!/usr/bin/env node
// Benchmark of the local practice store: one save beside the per-statement form, deletes, opens,
// the statistics per range and the capacity of WebKit's 5 MiB quota, on histories of 10 to 1,000
// sessions. Prints tab-separated tables with the targets beside the figures; asserts nothing.
//   node scripts/bench-store.mjs [--node] [--quick] [--capacity]
//   (default)   in WebKitGTK's engine (MiniBrowser under WebKitWebDriver; run under xvfb-run
//               when there is no display)
//   --node      the same functions under Node, over a storage stand-in at WebKit's quota
//   --quick     fewer runs and histories (a smoke run)
//   --capacity  count the sessions that fit by saving one by one (slow); otherwise estimate
import { spawnSync } from "node:child_process";
import { engineRunner, nodeRunner } from "./bench-store-runners.mjs";

const args = new Set(process.argv.slice(2));
const inNode = args.has("--node");
if (!inNode && !process.env.DISPLAY) {
  const run = spawnSync("xvfb-run", ["-a", "-s", "-screen 0 1280x800x24", process.execPath, ...process.argv.slice(1)], {
    stdio: "inherit",
  });
  process.exit(run.status ?? 1);
}
const quick = args.has("--quick");
const count = args.has("--capacity");
const sizes = quick ? [10, 150] : [10, 100, 150, 185, 1000];
const options = quick
  ? { runs: 3, progressRuns: 5, perStatementRuns: 1 }
  : { runs: 9, progressRuns: 30, perStatementRuns: 3 };

const ms = (value) => (value === null ? "-" : value.toFixed(1));
const table = (title, header, rows) => {
  console.log(`\n# ${title}`);
  console.log(header.join("\t"));
  for (const row of rows) console.log(row.join("\t"));
};

const runner = inNode ? await nodeRunner() : await engineRunner();
try {
  console.log(`store benchmark: ${runner.where}; sql.js 1.17.0; history drill: Flash Foundation x 5 (130 answers)`);
  const figures = [];
  for (const n of sizes) {
    process.stderr.write(`history of ${n} sessions...\n`);
    figures.push(await runner.history(n, options));
  }

  table(
    `1. save of one 130-answer drill, sound form (one transaction, one export, one setItem), median of ${options.runs}; target < 100 ms at 150 in the engine`,
    [
      "sessions",
      "image bytes",
      "JSON chars",
      "total ms",
      "transaction ms (the rest)",
      "export ms",
      "encode ms",
      "setItem ms",
      "read-back ms",
      "note",
    ],
    figures.map((f) => [
      f.sessions,
      f.imageBytes,
      f.jsonChars,
      ms(f.save.total),
      ms(Math.max(0, f.save.total - f.save.exportMs - f.save.encodeMs - (f.save.setItemMs ?? 0) - f.save.readBackMs)),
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
      ...["7D", "30D", "All"].map(
        (r) => `${ms(f.progress[r].cold)} / ${ms(f.progress[r].median)} / ${ms(f.progress[r].max)}`,
      ),
    ]),
  );
  table(
    "3. deleteSession (one transaction, VACUUM, one save), median ms",
    ["sessions", "delete ms"],
    figures.map((f) => [f.sessions, ms(f.deleteWithVacuum)]),
  );
  table(
    "4. open of the stored image (read, decode, open, version read, one save), median ms",
    ["sessions", "JSON chars", "open ms"],
    figures.map((f) => [f.sessions, f.jsonChars, f.open === null ? "over quota" : ms(f.open)]),
  );

  const capacity = [];
  const kinds = quick ? [runner.kinds.findIndex((name) => name.includes("seeded"))] : runner.kinds.map((_, i) => i);
  for (const index of kinds) {
    process.stderr.write(`capacity of ${runner.kinds[index]}...\n`);
    capacity.push(await runner.capacity(index, count));
  }
  table(
    `5. sessions that fit in the 5 MiB quota (${count ? "counted: saved one by one until refused even after VACUUM" : "estimated from the growth of the image; --capacity counts them"})`,
    ["drill", "answers", "chars per session", "estimate", "counted", "image bytes at the limit"],
    capacity.map((c) => [
      c.name,
      c.answers,
      c.charsPerSession,
      c.estimate,
      c.counted ?? "-",
      c.imageBytesAtLimit ?? "-",
    ]),
  );
  table(
    `6. per-statement form (one save per statement, n + 1 saves) beside the sound form, median of ${options.perStatementRuns}; target ratio >= 50 at 150`,
    ["sessions", "per-statement ms", "sound ms", "ratio"],
    figures.map((f) => [
      f.sessions,
      ms(f.perStatementSave),
      ms(f.save.total),
      f.perStatementSave === null ? "over quota" : (f.perStatementSave / f.save.total).toFixed(1),
    ]),
  );
  table(
    "7. the origin's local-storage use after the runs (key + value lengths)",
    ["sessions", "characters", "of 5,242,880"],
    figures.map((f) => [f.sessions, f.originChars, `${((100 * f.originChars) / 5_242_880).toFixed(1)} %`]),
  );
} finally {
  await runner.close();
}
