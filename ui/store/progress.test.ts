// The progress figures over the real database, with an injected clock: ranges, totals, per-type
// totals, history, the local-calendar activity series and the streak.
import { beforeEach, describe, expect, it } from "vitest";
import { DAY_MS } from "./calendar";
import { getDatabase } from "./database";
import { computeStreak, EMPTY_PROGRESS, loadProgress } from "./progress";
import { saveSession } from "./sessions";
import { CUSTOM_LISTENING, freshStore, makeAnswers, makeSession } from "./testing/store";
import { inTimeZone } from "../test/timeZone";
import type { ActivityDay, AnswerResult, ProgressRange } from "./types";

const NOW = Date.UTC(2025, 5, 15, 12);

beforeEach(() => {
  freshStore();
});

const scored = (correct: number, answered: number): AnswerResult[] =>
  makeAnswers(answered).map((answer, i) => ({ ...answer, correct: i < correct }));

const saveAt = (finishedAt: number, overrides: Parameters<typeof makeSession>[0] = {}) =>
  saveSession(makeSession({ finishedAt, ...overrides }));

describe("an empty database", () => {
  it.each([
    ["7D", 7],
    ["30D", 30],
    ["All", 30],
  ] as const)("%s: zeros and %i empty days", async (range, days) => {
    const data = await loadProgress(range, NOW);
    expect(data.byType).toEqual(EMPTY_PROGRESS.byType);
    expect(data.practiceHistory).toEqual([]);
    expect(data.overview).toMatchObject({ sessions: 0, answered: 0, correct: 0, accuracy: 0, streak: 0 });
    expect(data.overview.activity).toHaveLength(days);
    expect(data.overview.activity.every((day) => day.sessions === 0 && day.answered === 0)).toBe(true);
  });
});

describe("ranges", () => {
  it.each([
    ["exactly 7 days ago", NOW - 7 * DAY_MS, { "7D": 1, "30D": 1, All: 1 }],
    ["8 days ago", NOW - 8 * DAY_MS, { "7D": 0, "30D": 1, All: 1 }],
    ["40 days ago", NOW - 40 * DAY_MS, { "7D": 0, "30D": 0, All: 1 }],
  ])("a session finished %s", async (_when, finishedAt, expected) => {
    await saveAt(finishedAt);
    for (const range of ["7D", "30D", "All"] as ProgressRange[]) {
      const data = await loadProgress(range, NOW);
      expect({ range, sessions: data.overview.sessions, history: data.practiceHistory.length }).toEqual({
        range,
        sessions: expected[range],
        history: expected[range],
      });
    }
  });

  it('"All" counts older sessions but shows 30 days of activity', async () => {
    await saveAt(NOW - 40 * DAY_MS, { results: makeAnswers(4) });
    await saveAt(NOW - DAY_MS, { results: makeAnswers(6) });
    const data = await loadProgress("All", NOW);
    expect(data.overview.answered).toBe(10);
    expect(data.overview.activity).toHaveLength(30);
    expect(data.overview.activity.reduce((sum, day) => sum + day.answered, 0)).toBe(6);
  });
});

describe("totals", () => {
  it("29 correct of 200 overall gives 15, per type from its own sessions", async () => {
    await saveAt(NOW - 1000, { results: scored(20, 100) });
    await saveAt(NOW - 2000, { results: scored(9, 100), settings: CUSTOM_LISTENING });
    const data = await loadProgress("30D", NOW);
    expect(data.overview).toMatchObject({ sessions: 2, answered: 200, correct: 29, accuracy: 15 });
    expect(data.byType).toEqual([
      { practiceType: "Listening", sessions: 1, answered: 100, correct: 9, accuracy: 9 },
      { practiceType: "Flash", sessions: 1, answered: 100, correct: 20, accuracy: 20 },
    ]);
  });

  it("only Flash sessions leave Listening at zero, still first", async () => {
    await saveAt(NOW - 1000, { results: scored(1, 8) });
    const data = await loadProgress("7D", NOW);
    expect(data.byType.map((t) => [t.practiceType, t.sessions, t.accuracy])).toEqual([
      ["Listening", 0, 0],
      ["Flash", 1, 13],
    ]);
  });

  it("a session of an unknown type counts in the overview only", async () => {
    const saved = await saveAt(NOW - 1000, { results: makeAnswers(3) });
    await (
      await getDatabase()
    ).execAsync("UPDATE practice_sessions SET practice_type = 'Speaking' WHERE id = ?", [saved.id]);
    const data = await loadProgress("7D", NOW);
    expect(data.overview.sessions).toBe(1);
    expect(data.byType).toEqual(EMPTY_PROGRESS.byType);
  });
});

describe("history", () => {
  it("holds the newest 20 of 25, newest first", async () => {
    for (let i = 0; i < 25; i++) await saveAt(NOW - (i + 1) * 3_600_000, { results: makeAnswers(1) });
    const history = (await loadProgress("30D", NOW)).practiceHistory;
    expect(history.map((s) => s.finishedAt)).toEqual(Array.from({ length: 20 }, (_, i) => NOW - (i + 1) * 3_600_000));
    expect(history[0]).toMatchObject({
      practiceType: "Flash",
      mode: "Structured",
      level: "Foundation",
      endedEarly: false,
    });
  });

  it("an invalid settings_json fails the whole load", async () => {
    const saved = await saveAt(NOW - 1000);
    await (await getDatabase()).execAsync("UPDATE practice_sessions SET settings_json = '{' WHERE id = ?", [saved.id]);
    await expect(loadProgress("30D", NOW)).rejects.toThrow(SyntaxError);
  });
});

describe("activity on the local calendar", () => {
  it("America/New_York across the fall-back: the oldest day keeps its first-hour session", () =>
    inTimeZone("America/New_York", async () => {
      const now = new Date(2025, 10, 27, 23, 30).getTime();
      await saveAt(new Date(2025, 9, 29, 0, 15).getTime(), { results: makeAnswers(2) });
      const data = await loadProgress("30D", now);
      expect(data.overview.activity[0]).toEqual({ day: "2025-10-29", label: "Wed 29", sessions: 1, answered: 2 });
      expect(data.overview.sessions).toBe(0);
    }));

  it.each(["Asia/Tokyo", "America/New_York", "UTC", "Europe/Berlin"])(
    "%s: sessions next to local midnight land on their own local days",
    (zone) =>
      inTimeZone(zone, async () => {
        const now = new Date(2025, 2, 10, 12, 0).getTime();
        await saveAt(new Date(2025, 2, 9, 23, 59).getTime(), { results: makeAnswers(1) });
        await saveAt(new Date(2025, 2, 10, 0, 0).getTime(), { results: makeAnswers(2) });
        await saveAt(new Date(2025, 2, 10, 0, 30).getTime(), { results: makeAnswers(3) });
        const activity = (await loadProgress("7D", now)).overview.activity;
        expect(activity.slice(-2)).toEqual([
          { day: "2025-03-09", label: "Sun 9", sessions: 1, answered: 1 },
          { day: "2025-03-10", label: "Mon 10", sessions: 2, answered: 5 },
        ]);
        expect((await loadProgress("7D", now)).overview.streak).toBe(2);
      }),
  );

  // Past 2037 SQLite's 'localtime' borrows the offset of an equivalent year, whose clock change
  // falls on another date: 00:30 EDT on 20 March 2040 would count as 19 March.
  it("past 2038 a session just after local midnight stays on its day, in streak and totals too", () =>
    inTimeZone("America/New_York", async () => {
      await saveAt(Date.parse("2040-03-20T04:30:00Z"), { results: makeAnswers(3) });
      const data = await loadProgress("7D", Date.parse("2040-03-21T16:00:00Z"));
      expect(data.overview.activity.slice(-3)).toEqual([
        { day: "2040-03-19", label: "Mon 19", sessions: 0, answered: 0 },
        { day: "2040-03-20", label: "Tue 20", sessions: 1, answered: 3 },
        { day: "2040-03-21", label: "Wed 21", sessions: 0, answered: 0 },
      ]);
      expect(data.overview).toMatchObject({ streak: 1, sessions: 1, answered: 3 });
    }));
});

describe("streak", () => {
  const series = (answered: number[], sessions: number[] = answered.map((n) => (n > 0 ? 1 : 0))): ActivityDay[] =>
    answered.map((n, i) => ({ day: `d${i}`, label: `l${i}`, sessions: sessions[i], answered: n }));

  it.each([
    ["practice on the last five days", [0, 0, 5, 5, 5, 5, 5], 5],
    ["nothing yet today", [0, 0, 5, 5, 5, 5, 0], 4],
    ["nothing today or yesterday", [5, 5, 5, 5, 5, 0, 0], 0],
    ["a gap two days ago", [5, 5, 5, 5, 0, 5, 5], 2],
    ["every day", [5, 5, 5, 5, 5, 5, 5], 7],
    ["no days", [], 0],
  ])("%s", (_name, answered, streak) => {
    expect(computeStreak(series(answered))).toBe(streak);
  });

  it("a day whose sessions have no answers breaks it, though its sessions count", () => {
    const days = series([5, 5, 0, 5, 5], [1, 1, 2, 1, 1]);
    expect(computeStreak(days)).toBe(2);
  });

  it("practice on each of the last 40 days: 7 for 7D, 30 for 30D and All", async () => {
    for (let k = 0; k < 40; k++) await saveAt(NOW - k * DAY_MS, { results: makeAnswers(1) });
    const streaks = [];
    for (const range of ["7D", "30D", "All"] as ProgressRange[])
      streaks.push((await loadProgress(range, NOW)).overview.streak);
    expect(streaks).toEqual([7, 30, 30]);
  });

  it("an ended-early session without answers today leaves the streak at yesterday's", async () => {
    await saveAt(NOW - DAY_MS, { results: makeAnswers(1) });
    await saveAt(NOW, { results: [], endedEarly: true });
    const data = await loadProgress("7D", NOW);
    expect(data.overview.activity.at(-1)).toMatchObject({ sessions: 1, answered: 0 });
    expect(data.overview.streak).toBe(1);
  });
});
