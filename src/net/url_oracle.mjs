// Differential URL test: runs the native driver over the corpus and compares every
// result with the page engine's own URL parser (Node's built-in URL). Node 20 predates some
// changes of the URL rules; for those its answer is mended to the current rule (see laterRules)
// and the whole result is still compared.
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

function nodeParse(input) {
  try {
    const url = new URL(input);
    return { ok: true, ...Object.fromEntries(fields.map((f) => [f, url[f]])) };
  } catch {
    return { ok: false };
  }
}

// An opaque path is written straight after the scheme; every other path starts with "/".
const isOpaque = (url) => !url.href.slice(url.protocol.length).startsWith("/");

// The result with its pathname replaced, in href too.
function withPathname(url, pathname) {
  const authority = url.href.startsWith(url.protocol + "//");
  const from = authority ? url.href.indexOf("/", url.protocol.length + 2) : url.protocol.length;
  const at = url.href.indexOf(url.pathname, from);
  const href = url.href.slice(0, at) + pathname + url.href.slice(at + url.pathname.length);
  return { ...url, href, pathname };
}

// True when the input holds no byte above 0x7F, raw or percent-encoded.
const asciiAfterDecoding = (input) => !/[^\x00-\x7f]|%[89a-f][0-9a-f]/i.test(input);

const laterRules = [
  {
    reason: 'an ASCII domain is only lower-cased: its "xn--" labels are not checked as Punycode',
    // Node's answer for the input with each "xn--" made "xq--" (a label UTS #46 leaves as it
    // is), then put back.
    mend(input, expected) {
      if (!/xn--/i.test(input) || /xq--/i.test(input) || !asciiAfterDecoding(input)) return expected;
      const swap = (text, from, to) =>
        text.replace(
          new RegExp(`([xX])([${from}${from.toUpperCase()}])--`, "g"),
          (_, x, letter) => x + (letter === from ? to : to.toUpperCase()) + "--",
        );
      const swapped = nodeParse(swap(input, "n", "q"));
      if (!swapped.ok) return swapped;
      return Object.fromEntries(
        Object.entries(swapped).map(([f, v]) => [f, typeof v === "string" ? swap(v, "q", "n") : v]),
      );
    },
  },
  {
    reason: '"^" is in the path percent-encode set',
    mend(input, expected) {
      if (!expected.ok || isOpaque(expected) || !expected.pathname.includes("^")) return expected;
      return withPathname(expected, expected.pathname.replaceAll("^", "%5E"));
    },
  },
  {
    reason: 'an opaque path\'s last space before "?" or "#" is written "%20"',
    mend(input, expected) {
      if (!expected.ok || !isOpaque(expected) || !expected.pathname.endsWith(" ")) return expected;
      const after = expected.href[expected.protocol.length + expected.pathname.length];
      if (after !== "?" && after !== "#") return expected;
      return withPathname(expected, expected.pathname.slice(0, -1) + "%20");
    },
  },
];

let failures = 0;
const mended = new Map(laterRules.map((r) => [r.reason, 0]));
if (ours.length !== inputs.length) {
  console.error(`driver answered ${ours.length} of ${inputs.length} inputs`);
  process.exit(1);
}
inputs.forEach((input, i) => {
  let expected = nodeParse(input);
  for (const rule of laterRules) {
    const next = rule.mend(input, expected);
    if (JSON.stringify(next) !== JSON.stringify(expected)) {
      mended.set(rule.reason, mended.get(rule.reason) + 1);
      console.log(`Node 20 differs (${rule.reason}): ${JSON.stringify(input)}`);
    }
    expected = next;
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
for (const [reason, count] of mended) console.log(`${count} where Node 20 predates the rule: ${reason}`);
console.log(`${inputs.length} URLs compared, ${failures} differences`);
process.exit(failures ? 1 : 0);
