// Differential URL test: runs the native driver over the corpus and compares every
// result with the page engine's own URL parser (Node's built-in URL).
//   node url_oracle.mjs <url_driver> <corpus>
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";

const [driver, corpusFile] = process.argv.slice(2);
const inputs = readFileSync(corpusFile, "utf8")
  .split("\n")
  .filter(Boolean)
  .map((l) => JSON.parse(l));
const ours = execFileSync(driver, [corpusFile], { encoding: "utf8", maxBuffer: 64 << 20 })
  .split("\n")
  .filter(Boolean)
  .map((l) => JSON.parse(l));

const fields = [
  "href",
  "protocol",
  "username",
  "password",
  "hostname",
  "host",
  "port",
  "pathname",
  "search",
  "hash",
  "origin",
];
let failures = 0;
if (ours.length !== inputs.length) {
  console.error(`driver answered ${ours.length} of ${inputs.length} inputs`);
  process.exit(1);
}
inputs.forEach((input, i) => {
  let expected;
  try {
    const url = new URL(input);
    expected = { ok: true, ...Object.fromEntries(fields.map((f) => [f, url[f]])) };
  } catch {
    expected = { ok: false };
  }
  const got = ours[i];
  const diffs = [];
  if (got.input !== input) diffs.push("input mangled");
  if (got.ok !== expected.ok) diffs.push(`ok: ${got.ok} vs ${expected.ok}`);
  else if (expected.ok) {
    for (const f of fields)
      if (got[f] !== expected[f]) diffs.push(`${f}: ${JSON.stringify(got[f])} vs ${JSON.stringify(expected[f])}`);
  } else if (got.reason === "(empty)") diffs.push("empty failure reason");
  if (diffs.length) {
    failures++;
    console.error(`${JSON.stringify(input)}: ${diffs.join("; ")}`);
  }
});
console.log(`${inputs.length} URLs compared, ${failures} differences`);
process.exit(failures ? 1 : 0);
