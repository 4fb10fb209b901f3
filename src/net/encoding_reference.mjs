// A plain reading of the Encoding Standard's legacy multi-byte decoders, straight from its
// index data (tests/conformance/indexes.json), for comparison with the native decoders. It
// favours being obviously like the standard's text over speed: a real queue, prepends
// included, and the indexes as they come.
import { readFileSync } from "node:fs";

export const indexes = JSON.parse(readFileSync(new URL("../../tests/conformance/indexes.json", import.meta.url)));

const END = -1;
const ERROR = Symbol("error");
const CONTINUE = Symbol("continue");
const FINISHED = Symbol("finished");
const isAscii = (b) => b >= 0 && b <= 0x7f;
const within = (b, lo, hi) => b >= lo && b <= hi;
const indexCodePoint = (name, pointer) => indexes[name][pointer] ?? null;

function rangesCodePoint(pointer) {
  if ((pointer > 39419 && pointer < 189000) || pointer > 1237575) return null;
  if (pointer === 7457) return 0xe7c7;
  let offset = 0;
  let cpOffset = 0;
  for (const [p, cp] of indexes["gb18030-ranges"]) {
    if (p > pointer) break;
    offset = p;
    cpOffset = cp;
  }
  return cpOffset + pointer - offset;
}

function gb18030() {
  let first = 0,
    second = 0,
    third = 0;
  return (queue, byte) => {
    if (byte === END && first === 0 && second === 0 && third === 0) return FINISHED;
    if (byte === END) {
      first = second = third = 0;
      return ERROR;
    }
    if (third !== 0) {
      if (!within(byte, 0x30, 0x39)) {
        queue.unshift(second, third, byte);
        first = second = third = 0;
        return ERROR;
      }
      const cp = rangesCodePoint(
        (first - 0x81) * (10 * 126 * 10) + (second - 0x30) * (10 * 126) + (third - 0x81) * 10 + byte - 0x30,
      );
      first = second = third = 0;
      return cp === null ? ERROR : cp;
    }
    if (second !== 0) {
      if (within(byte, 0x81, 0xfe)) {
        third = byte;
        return CONTINUE;
      }
      queue.unshift(second, byte);
      first = second = 0;
      return ERROR;
    }
    if (first !== 0) {
      if (within(byte, 0x30, 0x39)) {
        second = byte;
        return CONTINUE;
      }
      const lead = first;
      let pointer = null;
      first = 0;
      const offset = byte < 0x7f ? 0x40 : 0x41;
      if (within(byte, 0x40, 0x7e) || within(byte, 0x80, 0xfe)) pointer = (lead - 0x81) * 190 + (byte - offset);
      const cp = pointer === null ? null : indexCodePoint("gb18030", pointer);
      if (cp !== null) return cp;
      if (isAscii(byte)) queue.unshift(byte);
      return ERROR;
    }
    if (isAscii(byte)) return byte;
    if (byte === 0x80) return 0x20ac;
    if (within(byte, 0x81, 0xfe)) {
      first = byte;
      return CONTINUE;
    }
    return ERROR;
  };
}

// Big5, Shift_JIS and EUC-KR share one shape: a lead byte, then a trail byte that gives a
// pointer. first(byte) handles a byte outside a pair (a code point, ERROR, or CONTINUE for
// a lead byte); pointer(lead, byte) gives the pair's pointer or null; codePoint(pointer)
// reads the index.
function pairDecoder({ first, pointer: pointerOf, codePoint }) {
  let lead = 0;
  return (queue, byte) => {
    if (byte === END && lead !== 0) {
      lead = 0;
      return ERROR;
    }
    if (byte === END) return FINISHED;
    if (lead !== 0) {
      const l = lead;
      lead = 0;
      const pointer = pointerOf(l, byte);
      const cp = pointer === null ? null : codePoint(pointer);
      if (cp !== null) return cp;
      if (isAscii(byte)) queue.unshift(byte);
      return ERROR;
    }
    const result = first(byte);
    if (result === CONTINUE) lead = byte;
    return result;
  };
}

const big5Pairs = { 1133: [0xca, 0x304], 1135: [0xca, 0x30c], 1164: [0xea, 0x304], 1166: [0xea, 0x30c] };
const big5 = () =>
  pairDecoder({
    first: (byte) => (isAscii(byte) ? byte : within(byte, 0x81, 0xfe) ? CONTINUE : ERROR),
    pointer: (lead, byte) => {
      const offset = byte < 0x7f ? 0x40 : 0x62;
      return within(byte, 0x40, 0x7e) || within(byte, 0xa1, 0xfe) ? (lead - 0x81) * 157 + (byte - offset) : null;
    },
    codePoint: (pointer) => big5Pairs[pointer] ?? indexCodePoint("big5", pointer),
  });

const shiftJis = () =>
  pairDecoder({
    first: (byte) => {
      if (isAscii(byte) || byte === 0x80) return byte;
      if (within(byte, 0xa1, 0xdf)) return 0xff61 - 0xa1 + byte;
      return within(byte, 0x81, 0x9f) || within(byte, 0xe0, 0xfc) ? CONTINUE : ERROR;
    },
    pointer: (lead, byte) => {
      const offset = byte < 0x7f ? 0x40 : 0x41;
      const leadOffset = lead < 0xa0 ? 0x81 : 0xc1;
      return within(byte, 0x40, 0x7e) || within(byte, 0x80, 0xfc) ? (lead - leadOffset) * 188 + byte - offset : null;
    },
    codePoint: (pointer) =>
      within(pointer, 8836, 10715) ? 0xe000 - 8836 + pointer : indexCodePoint("jis0208", pointer),
  });

const eucKr = () =>
  pairDecoder({
    first: (byte) => (isAscii(byte) ? byte : within(byte, 0x81, 0xfe) ? CONTINUE : ERROR),
    pointer: (lead, byte) => (within(byte, 0x41, 0xfe) ? (lead - 0x81) * 190 + (byte - 0x41) : null),
    codePoint: (pointer) => indexCodePoint("euc-kr", pointer),
  });

function eucJp() {
  let jis0212 = false;
  let lead = 0;
  return (queue, byte) => {
    if (byte === END && lead !== 0) {
      lead = 0;
      return ERROR;
    }
    if (byte === END) return FINISHED;
    if (lead === 0x8e && within(byte, 0xa1, 0xdf)) {
      lead = 0;
      return 0xff61 - 0xa1 + byte;
    }
    if (lead === 0x8f && within(byte, 0xa1, 0xfe)) {
      jis0212 = true;
      lead = byte;
      return CONTINUE;
    }
    if (lead !== 0) {
      const l = lead;
      lead = 0;
      let cp = null;
      if (within(l, 0xa1, 0xfe) && within(byte, 0xa1, 0xfe))
        cp = indexCodePoint(jis0212 ? "jis0212" : "jis0208", (l - 0xa1) * 94 + byte - 0xa1);
      jis0212 = false;
      if (cp !== null) return cp;
      if (isAscii(byte)) queue.unshift(byte);
      return ERROR;
    }
    if (isAscii(byte)) return byte;
    if (byte === 0x8e || byte === 0x8f || within(byte, 0xa1, 0xfe)) {
      lead = byte;
      return CONTINUE;
    }
    return ERROR;
  };
}

function iso2022Jp() {
  let state = "ascii";
  let outputState = "ascii";
  let lead = 0;
  let output = false;
  const plain = (byte) => (within(byte, 0, 0x7f) && byte !== 0x0e && byte !== 0x0f ? byte : null);
  // What a byte gives in the four text states, or null for an error (or the end).
  const text = (byte) => {
    if (state === "ascii") return plain(byte);
    if (state === "roman") return byte === 0x5c ? 0xa5 : byte === 0x7e ? 0x203e : plain(byte);
    if (state === "katakana") return within(byte, 0x21, 0x5f) ? 0xff61 - 0x21 + byte : null;
    if (!within(byte, 0x21, 0x7e)) return null;
    lead = byte;
    state = "trail byte";
    return CONTINUE;
  };
  return (queue, byte) => {
    switch (state) {
      case "ascii":
      case "roman":
      case "katakana":
      case "lead byte": {
        if (byte === 0x1b) {
          state = "escape start";
          return CONTINUE;
        }
        const result = text(byte);
        if (result === null && byte === END) return FINISHED;
        output = false;
        return result ?? ERROR;
      }
      case "trail byte": {
        if (byte === 0x1b) {
          state = "escape start";
          return ERROR;
        }
        if (within(byte, 0x21, 0x7e)) {
          state = "lead byte";
          const cp = indexCodePoint("jis0208", (lead - 0x21) * 94 + byte - 0x21);
          return cp === null ? ERROR : cp;
        }
        if (byte === END) {
          state = "lead byte";
          queue.unshift(byte);
          return ERROR;
        }
        state = "lead byte";
        return ERROR;
      }
      case "escape start":
        if (byte === 0x24 || byte === 0x28) {
          lead = byte;
          state = "escape";
          return CONTINUE;
        }
        queue.unshift(byte);
        output = false;
        state = outputState;
        return ERROR;
      case "escape": {
        const l = lead;
        lead = 0;
        let next = null;
        if (l === 0x28 && byte === 0x42) next = "ascii";
        if (l === 0x28 && byte === 0x4a) next = "roman";
        if (l === 0x28 && byte === 0x49) next = "katakana";
        if (l === 0x24 && (byte === 0x40 || byte === 0x42)) next = "lead byte";
        if (next !== null) {
          state = outputState = next;
          const was = output;
          output = true;
          return was ? ERROR : CONTINUE;
        }
        queue.unshift(l, byte);
        output = false;
        state = outputState;
        return ERROR;
      }
    }
  };
}

export const decoders = {
  big5,
  "euc-jp": eucJp,
  "iso-2022-jp": iso2022Jp,
  shift_jis: shiftJis,
  "euc-kr": eucKr,
  gbk: gb18030,
  gb18030,
};

const boms = [
  ["utf-8", [0xef, 0xbb, 0xbf]],
  ["utf-16be", [0xfe, 0xff]],
  ["utf-16le", [0xff, 0xfe]],
];

// The standard's "decode" in replacement error mode: a BOM picks UTF-8 or UTF-16 (whose
// decoders are not on trial here, so Node's stand in), otherwise the encoding's decoder runs.
export function decodeReference(name, bytes) {
  for (const [bomEncoding, bom] of boms) {
    if (bom.every((b, i) => bytes[i] === b))
      return new TextDecoder(bomEncoding, { ignoreBOM: true }).decode(new Uint8Array(bytes.slice(bom.length)));
  }
  const handler = decoders[name]();
  const queue = [...bytes, END];
  let text = "";
  for (;;) {
    // Reading the end of the queue leaves it there.
    const result = handler(queue, queue[0] === END ? END : queue.shift());
    if (result === FINISHED) return text;
    if (result === ERROR) text += "\ufffd";
    else if (Array.isArray(result)) text += String.fromCodePoint(...result);
    else if (result !== CONTINUE) text += String.fromCodePoint(result);
  }
}

// Every pointer of the index behind each decoder, as the bytes that address it and the text
// the index says they decode to: its code point, or U+FFFD and the trail byte read again on
// its own when that is ASCII and the decoder gives it back.
const ascii = (b) => (isAscii(b) ? String.fromCharCode(b) : "");
const pointerText = (index, pointer, giveBack) => {
  const cp = indexes[index][pointer] ?? null;
  return cp === null ? "\ufffd" + giveBack : String.fromCodePoint(cp);
};
const jisRows = 94 * 94; // the pointers that a lead and a trail byte from 0xA1-0xFE reach

export function* pointerInputs() {
  for (let p = 0; p < indexes.big5.length; p++) {
    const t = p % 157;
    const bytes = [Math.floor(p / 157) + 0x81, t < 0x3f ? t + 0x40 : t + 0x62];
    yield {
      encoding: "big5",
      index: "big5",
      pointer: p,
      bytes,
      text: big5Pairs[p] ? String.fromCodePoint(...big5Pairs[p]) : pointerText("big5", p, ascii(bytes[1])),
    };
  }
  for (let p = 0; p < indexes["euc-kr"].length; p++) {
    const bytes = [Math.floor(p / 190) + 0x81, (p % 190) + 0x41];
    yield { encoding: "euc-kr", index: "euc-kr", pointer: p, bytes, text: pointerText("euc-kr", p, ascii(bytes[1])) };
  }
  for (const encoding of ["gbk", "gb18030"]) {
    for (let p = 0; p < indexes.gb18030.length; p++) {
      const t = p % 190;
      const bytes = [Math.floor(p / 190) + 0x81, t < 0x3f ? t + 0x40 : t + 0x41];
      yield { encoding, index: "gb18030", pointer: p, bytes, text: pointerText("gb18030", p, ascii(bytes[1])) };
    }
  }
  for (let p = 0; p < jisRows; p++) {
    const pair = [Math.floor(p / 94) + 0xa1, (p % 94) + 0xa1];
    yield { encoding: "euc-jp", index: "jis0208", pointer: p, bytes: pair, text: pointerText("jis0208", p, "") };
    yield {
      encoding: "euc-jp",
      index: "jis0212",
      pointer: p,
      bytes: [0x8f, ...pair],
      text: pointerText("jis0212", p, ""),
    };
    const seven = pair.map((b) => b - 0x80);
    const bytes = [0x1b, 0x24, 0x42, ...seven];
    yield { encoding: "iso-2022-jp", index: "jis0208", pointer: p, bytes, text: pointerText("jis0208", p, "") };
  }
  for (let p = 0; p < indexes.jis0208.length; p++) {
    const lead = Math.floor(p / 188);
    const t = p % 188;
    const bytes = [lead < 0x1f ? lead + 0x81 : lead + 0xc1, t < 0x3f ? t + 0x40 : t + 0x41];
    const text =
      p >= 8836 && p <= 10715 ? String.fromCodePoint(0xe000 - 8836 + p) : pointerText("jis0208", p, ascii(bytes[1]));
    yield { encoding: "shift_jis", index: "jis0208", pointer: p, bytes, text };
  }
}

// Four-byte gb18030 pointers: all of the Basic Multilingual Plane's, the edges of the gap and
// of the supplementary planes, and a spread in between, with the text the ranges give.
export function* fourBytePointers() {
  const ranges = indexes["gb18030-ranges"];
  const pointers = new Set([39420, 100000, 188999, 189000, 1237575, 1237576, 1237577, 1587599]);
  for (let p = 0; p <= 39419; p++) pointers.add(p);
  for (let p = 189000; p <= 1237575; p += 997) pointers.add(p);
  for (const p of pointers) {
    const bytes = [
      Math.floor(p / 12600) + 0x81,
      (Math.floor(p / 1260) % 10) + 0x30,
      (Math.floor(p / 10) % 126) + 0x81,
      (p % 10) + 0x30,
    ];
    let text = "\ufffd";
    if (p === 7457) text = "\ue7c7";
    else if (p <= 39419 || (p >= 189000 && p <= 1237575)) {
      const [start, cp] = ranges.findLast(([start]) => start <= p);
      text = String.fromCodePoint(cp + p - start);
    }
    for (const encoding of ["gbk", "gb18030"]) yield { encoding, pointer: p, bytes, text };
  }
}
