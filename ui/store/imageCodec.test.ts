// The stored text is exactly JSON.stringify of the byte array, and only arrays of integers
// 0..255 decode.
import { describe, expect, it } from "vitest";
import { decodeImage, encodeImage } from "./imageCodec";
import { SETTINGS_SCRIPT, TABLES_SCRIPT, VERSION_5_SCRIPT } from "./migrations";
import { buildImage } from "./testing/store";

describe("encodeImage", () => {
  it("matches JSON.stringify on a real image, on every byte value and on the empty image", async () => {
    const real = decodeImage(await buildImage(TABLES_SCRIPT + SETTINGS_SCRIPT + VERSION_5_SCRIPT))!;
    const everyValue = Uint8Array.from({ length: 512 }, (_, i) => (i * 37) % 256);
    for (const bytes of [real, everyValue, new Uint8Array(0), Uint8Array.of(0), Uint8Array.of(255)]) {
      expect(encodeImage(bytes)).toBe(JSON.stringify(Array.from(bytes)));
    }
  });

  it("round-trips through decodeImage", () => {
    const bytes = Uint8Array.from({ length: 4096 }, (_, i) => (i * 131) % 256);
    expect(decodeImage(encodeImage(bytes))).toEqual(bytes);
  });
});

describe("decodeImage", () => {
  it.each([
    ["[]", []],
    ["[0,9,10,99,100,255]", [0, 9, 10, 99, 100, 255]],
    ["[ 83, 81 ]", [83, 81]],
    ["[1e2]", [100]],
    ["[0.0]", [0]],
    ["\n[1,\t2]\n", [1, 2]],
  ])("accepts %j", (text, bytes) => {
    expect(decodeImage(text)).toEqual(Uint8Array.from(bytes));
  });

  it.each([
    "not json",
    "{}",
    "5",
    "null",
    '"abc"',
    "[true]",
    "[300,-1,1.5]",
    "[256]",
    "[-0.5]",
    "[01]",
    "[1,,2]",
    "[1,]",
    "[,]",
    "[",
    "[1",
    "",
    "[null]",
    '["1"]',
  ])("refuses %j", (text) => {
    expect(decodeImage(text)).toBeNull();
  });
});
