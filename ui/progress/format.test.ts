// @vitest-environment node
import { describe, expect, it } from "vitest";
import { customSettings } from "../store/testing/store";
import { runInTimeZone } from "../test/timeZone";
import {
  describeDrill,
  formatCount,
  formatDuration,
  formatQuestion,
  formatSessionDate,
  formatSessionLine,
} from "./format";

runInTimeZone("America/New_York");

describe("formatDuration", () => {
  it.each([
    [0, "1s"],
    [499, "1s"],
    [59_499, "59s"],
    [59_500, "1m 0s"],
    [65_400, "1m 5s"],
    [3_725_000, "62m 5s"],
    [-5, "1s"],
    [NaN, ""],
    [Infinity, ""],
  ])("%s ms reads %j", (ms, text) => {
    expect(formatDuration(ms)).toBe(text);
  });
});

describe("describeDrill", () => {
  it.each([
    [
      { mode: "Structured", level: "Foundation", practiceType: "Listening", numQuestions: 5, speed: "Normal" },
      "Foundation · Normal",
    ],
    [customSettings({ digits: 2, numQuestions: 5, speed: "Fast" }), "Custom · 2d · Fast"],
    [null, ""],
    [5, ""],
    [{}, ""],
    [{ mode: "Custom", speed: "Fast" }, ""],
    [{ mode: "Structured", speed: "Fast" }, ""],
    [{ mode: "Other", level: "Foundation", speed: "Fast" }, ""],
  ])("%j reads %j", (settings, text) => {
    expect(describeDrill(settings)).toBe(text);
  });
});

describe("formatSessionLine", () => {
  const custom = { mode: "Custom", digits: 2, speed: "Fast" };
  it.each([
    // 03:50Z on 10 March is still 9 March in New York, after the clocks went forward.
    [Date.UTC(2025, 2, 10, 3, 50), custom, "Mar 9, 11:50 PM · Custom · 2d · Fast"],
    [Date.UTC(2025, 0, 15, 17, 0), custom, "Jan 15, 12:00 PM · Custom · 2d · Fast"],
    [NaN, custom, "Custom · 2d · Fast"],
    ["1741578600000", custom, "Custom · 2d · Fast"],
    [Date.UTC(2025, 2, 10, 3, 50), null, "Mar 9, 11:50 PM"],
    [8.64e15 + 1, null, ""],
  ])("%s with %j reads %j", (finishedAt, settings, text) => {
    expect(formatSessionLine(finishedAt, settings)).toBe(text);
  });
});

describe("formatSessionDate", () => {
  it.each([
    [Date.UTC(2025, 2, 6, 2, 7), "Wed, Mar 5, 9:07 PM"],
    [NaN, ""],
    [null, ""],
  ])("%s reads %j", (ms, text) => {
    expect(formatSessionDate(ms)).toBe(text);
  });
});

describe("formatQuestion", () => {
  it.each([
    [[7, -2, 5], "7, -2, 5"],
    [[12345], "12345"],
    [5, ""],
    [null, ""],
  ])("%j reads %j", (question, text) => {
    expect(formatQuestion(question)).toBe(text);
  });
});

describe("formatCount", () => {
  it.each([
    [12345, "12,345"],
    [0, "0"],
    [NaN, ""],
    [undefined, ""],
  ])("%s reads %j", (value, text) => {
    expect(formatCount(value)).toBe(text);
  });
});
