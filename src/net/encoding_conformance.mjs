// Checks the native label table and decoders against the Encoding Standard's own data
// (tests/conformance/encodings.json and indexes.json) and a plain reading of its algorithms
// (encoding_reference.mjs): every label with whitespace and case variants, every pointer of
// every multi-byte index, the four-byte gb18030 ranges, and every one- and two-byte input with
// a lead byte from 0x80 to 0xFF, decoded at once and byte by byte.
//   node encoding_conformance.mjs <encoding_driver>
import { createHash } from "node:crypto";
import { readFileSync } from "node:fs";
import { askDriver } from "./encoding_ask.mjs";
import { decodeReference, decoders, fourBytePointers, pointerInputs } from "./encoding_reference.mjs";

const data = (file) => readFileSync(new URL(`../../tests/conformance/${file}`, import.meta.url));
const groups = JSON.parse(data("encodings.json"));

// The data must be the published files, which the README names by their sha256.
let failures = 0;
const readme = data("README.md").toString();
for (const file of ["encodings.json", "indexes.json"]) {
  const sum = createHash("sha256").update(data(file)).digest("hex");
  if (!readme.includes(`${sum}  ${file}`)) {
    failures++;
    console.error(`${file}: sha256 ${sum} is not the one tests/conformance/README.md names`);
  }
}

const checks = []; // [suite, question, expected answer]
const variants = (l) => [l, l.toUpperCase(), ` ${l}\t`, `\n\f${l}\r `];
for (const group of groups)
  for (const { name, labels } of group.encodings)
    for (const label of labels)
      for (const v of variants(label)) checks.push(["labels", { label: v }, { encoding: name.toLowerCase() }]);
for (const bogus of ["bogus", "utf-7", "utf8 x", "", "latin-1", "utf\u00a08", "ut\u017f-8", "\u000bbig5"])
  checks.push(["labels", { label: bogus }, { encoding: null }]);

for (const { encoding, index, bytes, text } of pointerInputs())
  checks.push([`${encoding} ${index} pointers`, { decode: encoding, bytes }, { text }]);
for (const { encoding, bytes, text } of fourBytePointers())
  checks.push([`${encoding} four-byte pointers`, { decode: encoding, bytes }, { text }]);

for (const encoding of Object.keys(decoders)) {
  for (let lead = 0x80; lead <= 0xff; lead++) {
    for (let trail = -1; trail <= 0xff; trail++) {
      const bytes = trail < 0 ? [lead] : [lead, trail];
      const text = decodeReference(encoding, bytes);
      checks.push([`${encoding} 1-/2-byte inputs`, { decode: encoding, bytes }, { text }]);
      checks.push([`${encoding} 1-/2-byte inputs byte by byte`, { decode: encoding, bytes, chunk: 1 }, { text }]);
    }
  }
}

const answers = askDriver(
  process.argv[2],
  checks.map(([, q]) => q),
);
const tally = new Map(); // suite -> [cases, differences]
checks.forEach(([suite, question, expected], i) => {
  const counts = tally.get(suite) ?? [0, 0];
  tally.set(suite, counts);
  counts[0]++;
  if (JSON.stringify(answers[i]) === JSON.stringify(expected)) return;
  counts[1]++;
  if (++failures <= 50)
    console.error(`${JSON.stringify(question)}: got ${JSON.stringify(answers[i])}, want ${JSON.stringify(expected)}`);
});
for (const [suite, [cases, differences]] of tally) console.log(`${suite}: ${cases} cases, ${differences} differ`);
process.exit(failures ? 1 : 0);
