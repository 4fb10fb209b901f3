// The stored form of the database image: the SQLite file as compact JSON text, one integer
// 0..255 per byte ("[83,81,76,...]"). Encoding writes ASCII from a table and decodes once,
// which is several times faster than JSON.stringify on a megabyte image and gives the same text.

const COMMA = 44;
const OPEN = 91;
const CLOSE = 93;
const ZERO = 48;

// "0," .. "255," as ASCII code sequences.
const BYTE_TEXT: Uint8Array[] = Array.from({ length: 256 }, (_, n) => Uint8Array.from(`${n},`, (c) => c.charCodeAt(0)));

const asciiDecoder = new TextDecoder("latin1");

export function encodeImage(bytes: Uint8Array): string {
  if (bytes.length === 0) return "[]";
  let size = 1;
  for (let i = 0; i < bytes.length; i++) size += BYTE_TEXT[bytes[i]].length;
  const out = new Uint8Array(size);
  out[0] = OPEN;
  let at = 1;
  for (let i = 0; i < bytes.length; i++) {
    const text = BYTE_TEXT[bytes[i]];
    for (let j = 0; j < text.length; j++) out[at++] = text[j];
  }
  out[size - 1] = CLOSE;
  return asciiDecoder.decode(out);
}

// Bytes of a stored value, or null when it is not a JSON array of integers 0..255.
export function decodeImage(text: string): Uint8Array | null {
  return decodeCompact(text) ?? decodeAnySpelling(text);
}

// One pass over the compact spelling this codec writes; null for anything else.
function decodeCompact(text: string): Uint8Array | null {
  const last = text.length - 1;
  if (last < 1 || text.charCodeAt(0) !== OPEN || text.charCodeAt(last) !== CLOSE) return null;
  if (last === 1) return new Uint8Array(0);
  const out = new Uint8Array(last >> 1);
  let count = 0;
  let value = 0;
  let digits = 0;
  for (let i = 1; i <= last; i++) {
    const c = text.charCodeAt(i);
    if (c === COMMA || i === last) {
      if (digits === 0) return null;
      out[count++] = value;
      value = 0;
      digits = 0;
      continue;
    }
    const d = c - ZERO;
    if (d < 0 || d > 9 || (digits > 0 && value === 0)) return null;
    value = value * 10 + d;
    if (value > 255) return null;
    digits++;
  }
  return out.slice(0, count);
}

function decodeAnySpelling(text: string): Uint8Array | null {
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return null;
  }
  if (!Array.isArray(value)) return null;
  for (const n of value) {
    if (typeof n !== "number" || !Number.isInteger(n) || n < 0 || n > 255) return null;
  }
  return Uint8Array.from(value as number[]);
}
