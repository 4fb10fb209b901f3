// Compares the native label table, charset extraction and decoding with reference data:
// Node's TextDecoder for label names, util.MIMEType for charsets, and the Encoding
// Standard's own algorithms and index data (npm text-encoding 0.7.0) for bytes.
//   node encoding_oracle.mjs <encoding_driver>
import { execFileSync } from "node:child_process";
import { createRequire } from "node:module";
import { readFileSync } from "node:fs";
import { MIMEType } from "node:util";

const require = createRequire(import.meta.url);
const lib = require.resolve("text-encoding/lib/encoding.js");
const source = readFileSync(lib, "utf8");
const start = source.indexOf("var encodings = [") + "var encodings = ".length;
const groups = JSON.parse(source.slice(start, source.indexOf("];", start) + 1));
const indexes = require("text-encoding/lib/encoding-indexes.js")["encoding-indexes"];

const standardName = new Map();
for (const group of groups)
  for (const e of group.encodings) for (const l of e.labels) standardName.set(l, e.name.toLowerCase());
const newer = [
  "unicode11utf8",
  "unicode20utf8",
  "x-unicode20utf8",
  "csunicode",
  "iso-10646-ucs-2",
  "ucs-2",
  "unicode",
  "unicodefeff",
  "unicodefffe",
];

const questions = [];
const expected = [];
const variants = (l) => [l, l.toUpperCase(), ` ${l}\t`, `\n\f${l}\r `];
for (const label of [...standardName.keys(), ...newer]) {
  for (const v of variants(label)) {
    let name;
    try {
      name = new TextDecoder(v).encoding;
    } catch {
      name = standardName.get(label) ?? null; // labels this Node build does not decode
    }
    questions.push({ label: v });
    expected.push({ encoding: name });
  }
}
for (const bogus of ["bogus", "utf-7", "utf8 x", "", "latin-1", "utf\u00a08", "ut\u017f-8"]) {
  questions.push({ label: bogus });
  expected.push({ encoding: null });
}

const contentTypes = [
  "text/plain;charset=utf-8;charset=iso-8859-1",
  "application/json; charset = utf-8",
  'text/plain; charset="UTF-8"',
  "text/plain; charset",
  'text/html;charset="shift_jis"iso-2022-jp',
  "text/plain; charset=utf-8, text/html",
  ";;;",
  "",
  'text/plain; charset="utf\\-8"',
  "TEXT/PLAIN; CHARSET=Windows-1252",
  "text/plain ; charset=koi8-r",
  "text/plain;charset=;charset=koi8-r",
  'text/plain;charset="',
  'text/plain;charset="a\\',
  "text/plain;charset=   ",
  "text/plain;x=y;charset=big5",
  "text/plain;charset=gbk ",
  "/plain;charset=gbk",
  "text/;charset=gbk",
  "text plain;charset=gbk",
  "text/plain;char set=gbk;charset=euc-kr",
  "text/plain;charset=\u00e9",
  "  text/plain;charset=ibm866  ",
];
for (const ct of contentTypes) {
  let charset = "utf-8";
  try {
    charset = new MIMEType(ct).params.get("charset") ?? "utf-8";
  } catch {}
  questions.push({ content_type: ct });
  expected.push({ charset });
}

for (const group of groups) {
  if (group.heading !== "Legacy single-byte encodings") continue;
  for (const e of group.encodings) {
    const index = indexes[e.name.toLowerCase()] ?? indexes["iso-8859-8"];
    questions.push({ table: e.name });
    expected.push({ text: index.map((cp) => String.fromCodePoint(cp ?? 0xfffd)).join("") });
  }
}

// Random byte strings, biased towards UTF-8 and UTF-16 edge bytes and BOMs, decoded by
// the polyfill after the BOM sniff that its TextDecoder leaves out.
const { TextDecoder: StandardDecoder } = require("text-encoding");
const interesting = [
  0x00, 0x41, 0x7f, 0x80, 0xbf, 0xc0, 0xc2, 0xdf, 0xe0, 0xed, 0xef, 0xbb, 0xf0, 0xf4, 0xf5, 0xfe, 0xff, 0xd8, 0xdc,
  0x9f, 0xa0,
];
let state = 7;
const next = (n) => {
  state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
  return (state >>> 8) % n;
};
const boms = [
  [0xef, 0xbb, 0xbf],
  [0xfe, 0xff],
  [0xff, 0xfe],
];
for (const label of ["utf-8", "utf-16le", "utf-16be", "windows-1252", "koi8-u", "x-mac-cyrillic"]) {
  for (let n = 0; n < 300; n++) {
    const bytes = n % 10 === 0 ? [...boms[next(3)]] : [];
    for (let k = next(12); k > 0; k--) bytes.push(next(2) ? interesting[next(interesting.length)] : next(256));
    const bom = boms.findIndex((b) => b.every((x, i) => bytes[i] === x));
    const effective = bom < 0 ? label : ["utf-8", "utf-16be", "utf-16le"][bom];
    const rest = bom < 0 ? bytes : bytes.slice(boms[bom].length);
    questions.push({ decode: label, bytes });
    expected.push({ text: new StandardDecoder(effective, { ignoreBOM: true }).decode(new Uint8Array(rest)) });
  }
}

const answers = execFileSync(process.argv[2], {
  input: questions.map((q) => JSON.stringify(q)).join("\n") + "\n",
  encoding: "utf8",
})
  .split("\n")
  .filter(Boolean)
  .map((l) => JSON.parse(l));
let failures = 0;
questions.forEach((q, i) => {
  if (JSON.stringify(answers[i]) !== JSON.stringify(expected[i])) {
    failures++;
    console.error(
      `${JSON.stringify(q)}: got ${JSON.stringify(answers[i])?.slice(0, 200)}, want ${JSON.stringify(expected[i]).slice(0, 200)}`,
    );
  }
});
console.log(`${questions.length} encoding questions compared, ${failures} differences`);
process.exit(failures ? 1 : 0);
