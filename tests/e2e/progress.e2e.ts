// Progress and review in the real application over a seeded history that crosses local
// midnight and the spring-forward change of 9 March 2025 in New York: every range's figures,
// the bars by local day, the review of a session, and a delete that lasts across a restart.
import { isDeepStrictEqual } from "node:util";
import { beforeAll, describe, expect, it } from "vitest";
import type { AnswerResult, PracticeSettings, SessionResult } from "../../ui/store";
import {
  APP_ORIGIN,
  clickText,
  findByText,
  makeDataHome,
  startApp,
  waitForText,
  waitUntil,
  type RunningApp,
} from "./app";
import { appsPerSuite } from "./lifecycle";
import { tiles } from "./practice/drill";
import { SET_PAGE_CLOCK } from "./progress/pageClock";
import { signIn } from "./signin";
import { buildHistoryImage, pageImage, storedRows, writePageImage } from "./storeImage";

const ZONE = "America/New_York";
// Mon 10 March 2025, 10:00 EDT.
const NOW = Date.UTC(2025, 2, 10, 14);

const structured = (
  practiceType: "Listening" | "Flash",
  level: "Foundation" | "Construction" = "Foundation",
): PracticeSettings => ({
  mode: "Structured",
  level,
  practiceType,
  numQuestions: 5,
  speed: "Normal",
});
const custom2dFast: PracticeSettings = {
  mode: "Custom",
  practiceType: "Flash",
  digits: 2,
  rows: [3],
  formula: "None",
  subtraction: false,
  numQuestions: 10,
  speed: "Fast",
};

// `answered` answers of which the first `correct` are right; question i is [i + 1, -2, 5].
function answers(answered: number, correct: number): AnswerResult[] {
  return Array.from({ length: answered }, (_, i) => {
    const question = [i + 1, -2, 5];
    const sum = i + 4;
    return { question, userAnswer: i < correct ? sum : sum + 10, correctAnswer: sum, correct: i < correct, round: 1 };
  });
}

function session(
  finishedAt: number,
  settings: PracticeSettings,
  answered: number,
  correct: number,
  extra: Partial<SessionResult> = {},
): SessionResult {
  return {
    settings,
    results: answers(answered, correct),
    total: answered,
    startedAt: finishedAt - 125_000,
    finishedAt,
    durationMs: 125_000,
    endedEarly: false,
    ...extra,
  };
}

// Saved oldest first, so ids follow time: G 1, F 2, A 3, B 4, C 5, D 6, E 7.
const HISTORY = {
  G: session(Date.UTC(2025, 0, 15, 17), structured("Listening"), 10, 10),
  F: session(Date.UTC(2025, 2, 2, 17), structured("Flash", "Construction"), 200, 29),
  A: session(Date.UTC(2025, 2, 7, 17), structured("Listening"), 7, 7),
  B: session(Date.UTC(2025, 2, 9, 4, 30), custom2dFast, 10, 8),
  C: session(Date.UTC(2025, 2, 9, 5, 10), structured("Listening"), 20, 15, { total: 26, endedEarly: true }),
  D: session(Date.UTC(2025, 2, 10, 3, 50), structured("Flash"), 5, 5),
  E: session(Date.UTC(2025, 2, 10, 13), structured("Listening", "Construction"), 8, 6),
};
const ID = { G: 1, F: 2, A: 3, B: 4, C: 5, D: 6, E: 7 };

interface Figures {
  metrics: Record<string, string>;
  panels: Record<string, string[]>;
  bars: [string, string, string][];
  rows: { id: number; line: string; accuracy: string; ratio: string; endedEarly: boolean }[];
}

const FIGURES = `
  const text = (el) => el?.textContent ?? null;
  const metrics = {};
  for (const tile of document.querySelectorAll("[data-metric]")) metrics[tile.dataset.metric] = text(tile.querySelector("span"));
  const panels = {};
  for (const panel of document.querySelectorAll("[data-practice-type]"))
    panels[panel.dataset.practiceType] = [...panel.children].map(text);
  const bars = [...document.querySelectorAll("[data-activity-day]")]
    .map((bar) => [bar.dataset.activityDay, bar.getAttribute("aria-label"), bar.style.height]);
  const rows = [...document.querySelectorAll("li[data-session-id]")].map((li) => ({
    id: Number(li.dataset.sessionId),
    line: text(li.querySelector("button span.truncate")),
    accuracy: text(li.querySelector("button span.text-lg")),
    ratio: text(li.querySelector("button span.text-lg + span")),
    endedEarly: li.innerText.includes("Ended early"),
  }));
  return { metrics, panels, bars, rows };
`;

let app: RunningApp;
let dataHome: string;

const figures = () => app.session.execute<Figures>(FIGURES);

// Polls until the page shows what is expected (figures arrive after a load), then compares.
async function expectFigures(expected: (f: Figures) => unknown, shape: unknown): Promise<Figures> {
  let last: Figures | undefined;
  try {
    await waitUntil(
      async () => {
        last = await figures();
        return isDeepStrictEqual(expected(last), shape);
      },
      15000,
      "the figures",
    );
  } catch {
    // fall through to the comparison, which shows the difference
  }
  expect(expected(last ?? (await figures()))).toEqual(shape);
  return last!;
}

async function chooseRange(range: "7D" | "30D" | "All"): Promise<void> {
  await clickText(app.session, range, "[role=tab]");
}

// Day keys of the n local days ending 10 March 2025, oldest first (calendar arithmetic only).
function dayKeys(n: number): string[] {
  return Array.from({ length: n }, (_, i) => new Date(Date.UTC(2025, 2, 10 - (n - 1 - i))).toISOString().slice(0, 10));
}

const WEEKDAY = ["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"];

function expectedBars(n: number, answeredByDay: Record<string, number>): [string, string, string][] {
  const max = Math.max(1, ...Object.values(answeredByDay));
  return dayKeys(n).map((day) => {
    const date = new Date(`${day}T12:00:00Z`);
    const answered = answeredByDay[day] ?? 0;
    const label = `${WEEKDAY[date.getUTCDay()]} ${date.getUTCDate()}`;
    return [day, `${label}: ${answered} questions`, `${Math.max((answered * 100) / max, 2)}%`];
  });
}

const IN_7_DAYS = { "2025-03-07": 7, "2025-03-08": 10, "2025-03-09": 25, "2025-03-10": 8 };
const IN_30_DAYS = { ...IN_7_DAYS, "2025-03-02": 200 };

appsPerSuite();
beforeAll(async () => {
  dataHome = makeDataHome();
  app = await startApp({ dataHome, env: { TZ: ZONE } });
  await signIn(app, "demo.student", "terrix-demo");
  // The home page writes nothing while its onboarding is open, so the seeded image stays.
  await writePageImage(app.session, await buildHistoryImage(Object.values(HISTORY)));
  await app.session.navigate(`${APP_ORIGIN}/structure`);
  await waitForText(app.session, "Understand the format", 30000);
});

describe("progress", () => {
  it("counts the seeded history by New York days across midnight and the clock change", async () => {
    expect(await app.session.execute<string>("return Intl.DateTimeFormat().resolvedOptions().timeZone;")).toBe(ZONE);
    expect(await app.session.execute<number>(SET_PAGE_CLOCK, [NOW])).toBeLessThan(1000);
    expect(await app.session.execute<string>("return new Date().toString();")).toMatch(
      /^Mon Mar 10 2025 10:00:0\d GMT-0400/,
    );
    await clickText(app.session, "Progress", "button");
    await waitForText(app.session, "Track accuracy, volume, and recent practice patterns");

    // 30D is where the page starts.
    const thirty = await expectFigures((f) => f.metrics, {
      Streak: "4d",
      Accuracy: "28%",
      Answered: "250",
      Sessions: "6",
    });
    expect(thirty.panels).toEqual({
      Listening: ["Listening", "80%", "35 answered · 3 sessions"],
      Flash: ["Flash", "20%", "215 answered · 3 sessions"],
    });
    expect(thirty.bars).toEqual(expectedBars(30, IN_30_DAYS));
    expect(thirty.bars.find((bar) => bar[0] === "2025-03-02")).toEqual(["2025-03-02", "Sun 2: 200 questions", "100%"]);
    expect(thirty.bars.find((bar) => bar[0] === "2025-03-09")).toEqual(["2025-03-09", "Sun 9: 25 questions", "12.5%"]);
    expect(thirty.rows.map((row) => row.id)).toEqual([ID.E, ID.D, ID.C, ID.B, ID.A, ID.F]);
    expect(thirty.rows.find((row) => row.id === ID.F)).toMatchObject({
      accuracy: "15%",
      ratio: "29/200",
      endedEarly: false,
    });

    await chooseRange("7D");
    const seven = await expectFigures((f) => f.metrics, {
      Streak: "4d",
      Accuracy: "82%",
      Answered: "50",
      Sessions: "5",
    });
    expect(seven.panels).toEqual({
      Listening: ["Listening", "80%", "35 answered · 3 sessions"],
      Flash: ["Flash", "87%", "15 answered · 2 sessions"],
    });
    // Tue to Mon: 0, 0, 0, 7, 10, 25, 8; UTC days would read 0, 0, 0, 7, 0, 30, 13.
    expect(seven.bars).toEqual(expectedBars(7, IN_7_DAYS));
    expect(seven.bars.map((bar) => bar[1].split(":")[0].split(" ")[0])).toEqual([
      "Tue",
      "Wed",
      "Thu",
      "Fri",
      "Sat",
      "Sun",
      "Mon",
    ]);
    expect(seven.rows.map((row) => row.id)).toEqual([ID.E, ID.D, ID.C, ID.B, ID.A]);
    expect(seven.rows.map((row) => row.endedEarly)).toEqual([false, false, true, false, false]);
    expect(seven.rows.find((row) => row.id === ID.D)!.line).toBe("Mar 9, 11:50 PM · Foundation · Normal");
    expect(seven.rows.find((row) => row.id === ID.B)).toMatchObject({
      line: "Mar 8, 11:30 PM · Custom · 2d · Fast",
      accuracy: "80%",
      ratio: "8/10",
    });
    expect(seven.rows.find((row) => row.id === ID.C)!.line).toBe("Mar 9, 12:10 AM · Foundation · Normal");

    await chooseRange("All");
    const all = await expectFigures((f) => f.metrics, {
      Streak: "4d",
      Accuracy: "31%",
      Answered: "260",
      Sessions: "7",
    });
    expect(all.panels).toEqual({
      Listening: ["Listening", "84%", "45 answered · 4 sessions"],
      Flash: ["Flash", "20%", "215 answered · 3 sessions"],
    });
    expect(all.bars).toEqual(expectedBars(30, IN_30_DAYS));
    expect(all.rows.map((row) => row.id)).toEqual([ID.E, ID.D, ID.C, ID.B, ID.A, ID.F, ID.G]);
  });

  it("reviews every answer of a session that ended early", async () => {
    await app.session.click(await app.session.find(`li[data-session-id="${ID.C}"] button`));
    await waitForText(app.session, "Practice Exited Early");
    expect(await app.session.execute<string>("return location.pathname;")).toBe(`/progress/session/${ID.C}`);
    const body = await app.session.execute<string>("return document.querySelector('main').innerText;");
    expect(body).toContain("75%");
    expect(body).toContain("15 of 20 answered correctly");
    expect(body).toContain("Listening · Sun, Mar 9, 12:10 AM · 2m 5s");
    expect(await tiles(app.session)).toEqual({ Answered: "20", Correct: "15", Missed: "5", Remaining: "6" });
    const review = await app.session.execute<{ index: number; lines: string[] }[]>(
      `return [...document.querySelectorAll("li[data-question-index]")].map((li) => ({
         index: Number(li.dataset.questionIndex),
         lines: li.innerText.split("\\n").map((l) => l.trim()).filter(Boolean) }));`,
    );
    expect(review).toEqual(
      HISTORY.C.results.map((result, i) => ({
        index: i,
        lines: [
          `Question ${i + 1}`,
          result.correct ? "Correct" : "Missed",
          result.question.join(", "),
          "Your answer",
          String(result.userAnswer),
          "Answer",
          String(result.correctAnswer),
        ],
      })),
    );
  });

  it("deletes a session for good: its storage is freed and it stays gone after a restart", async () => {
    await clickText(app.session, "Progress", "button");
    await expectFigures((f) => f.metrics.Sessions, "6");
    const sizeBefore = (await pageImage(app.session))!.length;
    await app.session.click(
      await app.session.find(`li[data-session-id="${ID.F}"] button[aria-label="Delete session"]`),
    );
    const after = await expectFigures((f) => f.metrics, {
      Streak: "4d",
      Accuracy: "82%",
      Answered: "50",
      Sessions: "5",
    });
    expect(after.rows.map((row) => row.id)).toEqual([ID.E, ID.D, ID.C, ID.B, ID.A]);
    expect(after.panels.Flash).toEqual(["Flash", "87%", "15 answered · 2 sessions"]);
    expect(after.bars).toEqual(expectedBars(30, IN_7_DAYS));
    expect(await app.session.execute<string>("return location.pathname;")).toBe("/progress");
    const sizeAfter = (await pageImage(app.session))!.length;
    expect(sizeAfter).toBeLessThan(sizeBefore);

    const remaining = async () => ({
      sessions: (await storedRows(app.session, "SELECT id FROM practice_sessions ORDER BY id")).map((r) => r.id),
      orphans: await storedRows(app.session, `SELECT id FROM practice_answers WHERE session_id = ${ID.F}`),
      answers: (await storedRows(app.session, "SELECT COUNT(*) AS n FROM practice_answers"))[0].n,
    });
    const kept = { sessions: [1, 3, 4, 5, 6, 7], orphans: [], answers: 10 + 7 + 10 + 20 + 5 + 8 };
    expect(await remaining()).toEqual(kept);

    await app.stop();
    app = await startApp({ dataHome, env: { TZ: ZONE } });
    await waitForText(app.session, "Dashboard", 30000);
    expect(await remaining()).toEqual(kept);

    for (const address of [`/progress/session/${ID.F}`, "/progress/session/abc"]) {
      await app.session.navigate(`${APP_ORIGIN}${address}`);
      await findByText(app.session, "main h1", "Session not found", 30000);
      await waitForText(app.session, "This practice session is no longer available.");
      expect(
        await app.session.execute<boolean>("return document.body.innerText.includes('Calvorin could not start');"),
      ).toBe(false);
    }
    await app.session.navigate(`${APP_ORIGIN}/progress/session/${ID.D}`);
    await waitForText(app.session, "Practice Complete", 30000);
    expect(await tiles(app.session)).toEqual({ Answered: "5", Correct: "5", Missed: "0", Remaining: "0" });
  });
});
