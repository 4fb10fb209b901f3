import { describe, expect, it } from "vitest";
import { MAX_CATCH_UP_MS, flashDelayMs, flashStep, listeningPauseMs, speechRate, spokenText } from "./timing";

// Runs the Flash schedule on a clock where each step fires `lateBy(step)` ms after its timer
// was due; gives the time at which each step fired.
function runSchedule(speedMs: number, steps: number, lateBy: (step: number) => number): number[] {
  const fired: number[] = [];
  let now = 0;
  for (let step = 0; step < steps; step += 1) {
    now += flashDelayMs(flashStep(step, speedMs), now) + lateBy(step);
    fired.push(now);
  }
  return fired;
}

describe("Flash timeline", () => {
  it.each([1000, 800, 500, 300, 100])("at %i ms every step falls on the grid from t0", (speedMs) => {
    const period = speedMs + 500;
    const ideal = Array.from({ length: 100 }, (_, s) =>
      s % 2 === 0 ? (s / 2) * period + speedMs : ((s + 1) / 2) * period,
    );
    expect(runSchedule(speedMs, 100, () => 0)).toEqual(ideal);
  });

  it("catches up a late step by at most one frame per step, then returns to the grid", () => {
    const late = MAX_CATCH_UP_MS + 30;
    const fired = runSchedule(100, 12, (step) => (step === 2 ? late : 0));
    // Step 2 (blank of number 2 at 700) fires 47 ms late, at 747.
    expect(fired.slice(0, 3)).toEqual([100, 600, 747]);
    const waits = fired.map((t, i) => t - (fired[i - 1] ?? 0));
    // Step 3 nominally waits 500: it is shortened by one frame, and so on until caught up.
    expect(waits.slice(3, 6)).toEqual([500 - MAX_CATCH_UP_MS, 100 - MAX_CATCH_UP_MS, 500 - 13]);
    expect(fired.slice(6)).toEqual([1900, 2400, 2500, 3000, 3100, 3600]);
  });

  it("never waits less than zero", () => {
    expect(flashDelayMs(flashStep(1, 100), 10_000)).toBe(500 - MAX_CATCH_UP_MS);
    expect(flashDelayMs({ kind: "blank", index: 0, idealMs: 10, nominalMs: 10 }, 10_000)).toBe(0);
  });
});

describe("Listening pacing", () => {
  it.each([
    [1000, 300, 0.85, 0.85],
    [800, 240, 0.85, 0.85],
    [500, 150, 1, 1],
    [300, 90, 1.2, 1],
    [100, 30, 1.2, 1],
  ])("speed %i ms: pause %i, rate %f (%f on WebKitGTK)", (speedMs, pause, rate, capped) => {
    expect(listeningPauseMs(speedMs)).toBe(pause);
    expect(speechRate(speedMs, null)).toBe(rate);
    expect(speechRate(speedMs, 1.0)).toBe(capped);
    expect(speechRate(speedMs)).toBe(capped);
  });

  it("caps the pause at 400 ms", () => {
    expect(listeningPauseMs(2000)).toBe(400);
  });

  it.each([
    [-7, "minus 7"],
    [7, "7"],
    [48372, "48372"],
    [-48372, "minus 48372"],
  ])("speaks %i as %j", (n, text) => {
    expect(spokenText(n)).toBe(text);
  });
});
