import { describe, expect, it } from "vitest";
import { parseAnswer } from "./parseAnswer";

describe("parseAnswer", () => {
  it.each([
    ["12.7", 12],
    ["-3.9", -3],
    ["1e3", 1],
    ["-12", -12],
    ["0", 0],
    ["", null],
    ["-", null],
    [".5", null],
    ["12abc", null],
  ])("%j gives %j", (value, expected) => {
    expect(parseAnswer(value)).toBe(expected);
  });
});
