import { describe, expect, it } from "vitest";
import type { ProgressData } from "../../store";
import { snapshotTiles } from "./snapshotTiles";

function progress(
  streak: number,
  sessions: number,
  listening: [number, number],
  flash: [number, number],
): ProgressData {
  const totals = (practiceType: "Listening" | "Flash", [answered, accuracy]: [number, number]) => ({
    practiceType,
    sessions: 1,
    answered,
    correct: 0,
    accuracy,
  });
  return {
    overview: { sessions, answered: 0, correct: 0, accuracy: 0, streak, activity: [] },
    byType: [totals("Listening", listening), totals("Flash", flash)],
    practiceHistory: [],
  };
}

const view = (data: ProgressData, loading = false) =>
  snapshotTiles(data, loading).map(({ label, value, sub }) => [label, value, sub]);

describe("snapshotTiles", () => {
  it.each([
    [0, "0 days", "Start today"],
    [1, "1 day", "Keep going"],
    [2, "2 days", "Keep going"],
  ])("streak %i reads %s / %s", (streak, value, sub) => {
    expect(view(progress(streak, 0, [0, 0], [0, 0]))[0]).toEqual(["Streak", value, sub]);
  });

  it("a session ended before its first answer counts only in Sessions", () => {
    expect(view(progress(0, 1, [0, 0], [0, 0])).slice(1)).toEqual([
      ["Listening", "--", "No sessions"],
      ["Flash", "--", "No sessions"],
      ["Sessions", "1", "Total sessions"],
    ]);
  });

  it("shows the practice accuracy and count as given", () => {
    expect(view(progress(3, 4, [12, 33], [40, 87])).slice(1, 3)).toEqual([
      ["Listening", "33%", "12 answered"],
      ["Flash", "87%", "40 answered"],
    ]);
  });

  it("while loading, values are dots and sub-lines are still computed", () => {
    expect(view(progress(1, 5, [0, 0], [40, 87]), true)).toEqual([
      ["Streak", "...", "Keep going"],
      ["Listening", "...", "No sessions"],
      ["Flash", "...", "40 answered"],
      ["Sessions", "...", "Total sessions"],
    ]);
  });

  it("passes whole colour class names", () => {
    expect(snapshotTiles(progress(0, 0, [0, 0], [0, 0]), false).map(({ color, bg }) => `${color} ${bg}`)).toEqual([
      "text-orange-500 bg-orange-50",
      "text-blue-slate-500 bg-blue-slate-50",
      "text-pale-sky-500 bg-pale-sky-50",
      "text-violet-500 bg-violet-50",
    ]);
  });
});
