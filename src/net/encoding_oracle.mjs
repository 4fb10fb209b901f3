// Compares the native label table, charset extraction and decoders with Node's own: its
// TextDecoder for label names and valid multi-byte text, util.MIMEType for charsets, and the
// Encoding Standard polyfill (npm text-encoding 0.7.0) for single-byte tables and UTF-8/16.
// Node's legacy decoders are ICU converters: where they disagree with the standard's index on
// valid text the index holds, and every such disagreement must fall under a named reason
// below. (On invalid input they differ far more; encoding_conformance.mjs holds the decoders
// to the standard's algorithms there.)
//   node encoding_oracle.mjs <encoding_driver>
import { createRequire } from "node:module";
import { readFileSync } from "node:fs";
import { MIMEType } from "node:util";
import { askDriver } from "./encoding_ask.mjs";
import { fourBytePointers, pointerInputs } from "./encoding_reference.mjs";

const require = createRequire(import.meta.url);
const lib = require.resolve("text-encoding/lib/encoding.js");
const source = readFileSync(lib, "utf8");
const start = source.indexOf("var encodings = [") + "var encodings = ".length;
const groups = JSON.parse(source.slice(start, source.indexOf("];", start) + 1));
const indexes = require("text-encoding/lib/encoding-indexes.js")["encoding-indexes"];
const standardGroups = JSON.parse(readFileSync(new URL("../../tests/conformance/encodings.json", import.meta.url)));

const questions = [];
const expected = [];

// Labels Node's TextDecoder refuses: the replacement encoding by design, two others because
// this Node build has no decoder for them.
const nodeRefuses = new Set(["replacement", "iso-8859-16", "x-user-defined"]);
const variants = (l) => [l, l.toUpperCase(), ` ${l}\t`, `\n\f${l}\r `];
for (const group of standardGroups) {
  for (const { name, labels } of group.encodings) {
    for (const label of labels) {
      let nodeName = null;
      try {
        nodeName = new TextDecoder(label).encoding;
      } catch {
        if (nodeRefuses.has(name.toLowerCase())) continue;
      }
      for (const v of variants(label)) {
        questions.push({ label: v });
        expected.push({ encoding: nodeName });
      }
    }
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

// Valid multi-byte text, compared with Node where no reason below explains a difference.
const pua = (text) => [...text].length === 1 && text.codePointAt(0) >= 0xe000 && text.codePointAt(0) <= 0xf8ff;
const knownDifferences = {
  big5: [
    [
      "Node's Big5 has no Hong Kong extension (lead bytes 0x81-0xA0, from C6 A1 on)",
      (c) => c.pointer < 5024 || c.pointer >= 10896,
    ],
    ["Node's Big5 has no control pictures at A3 C0-A3 E0", (c) => c.pointer >= 5432 && c.pointer <= 5464],
  ],
  "euc-kr": [
    [
      "Node's EUC-KR has no Unified Hangul Code extension (a byte below 0xA1)",
      (c) => c.bytes[0] < 0xa1 || c.bytes[1] < 0xa1,
    ],
    [
      "Node's EUC-KR predates the euro and registered signs at A2 E6 and A2 E7",
      (c) => c.pointer === 6435 || c.pointer === 6436,
    ],
  ],
  gbk: [
    ["Node's GBK has no four-byte sequences (the standard decodes GBK as gb18030)", (c) => c.bytes.length === 4],
    ["Node's GBK gives Private Use code points where the index has real ones", (c, node) => pua(node)],
  ],
};
const nodeDecoders = new Map();
const multibyte = [];
for (const c of [...pointerInputs(), ...fourBytePointers()]) {
  if (c.text.startsWith("\ufffd")) continue;
  if (!nodeDecoders.has(c.encoding)) nodeDecoders.set(c.encoding, new TextDecoder(c.encoding));
  const node = nodeDecoders.get(c.encoding).decode(new Uint8Array(c.bytes));
  const reason = node === c.text ? null : (knownDifferences[c.encoding] ?? []).find(([, applies]) => applies(c, node));
  if (reason) {
    reason.count = (reason.count ?? 0) + 1;
    continue;
  }
  multibyte.push(c);
  questions.push({ decode: c.encoding, bytes: c.bytes });
  expected.push({ text: node });
}

const answers = askDriver(process.argv[2], questions);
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
console.log(`${multibyte.length} valid multi-byte sequences agree with Node; where the index holds instead:`);
for (const [encoding, reasons] of Object.entries(knownDifferences))
  for (const [why, , count = 0] of reasons.map((r) => [...r, r.count])) console.log(`  ${encoding}: ${count}, ${why}`);
process.exit(failures ? 1 : 0);
