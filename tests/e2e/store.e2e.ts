// The practice store in the real engine: a saved drill outlives a normal quit in the
// application's own data directory, and days follow the application's time zone.
import { existsSync, readdirSync } from "node:fs";
import { join } from "node:path";
import { beforeEach, describe, expect, it } from "vitest";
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
import { appsPerTest } from "./lifecycle";
import { answer, choose, openPracticePage, waitForSummary } from "./practice/drill";
import { signIn } from "./signin";
import { buildHistoryImage, storedRows, writePageImage } from "./storeImage";

let app: RunningApp | undefined;
let dataHome: string;

appsPerTest();
beforeEach(() => {
  dataHome = makeDataHome();
});

const SESSIONS = "SELECT id, practice_type, answered, correct, ended_early, settings_json FROM practice_sessions";
const ANSWERS = "SELECT session_id, question_index, question_json, user_answer FROM practice_answers";

// The engine's local storage file for the app's origin, under <data dir>/webview.
function localStorageFiles(): string[] {
  return readdirSync(dataHome)
    .map((entry) => join(dataHome, entry, "webview", "localstorage", "terrix_localhost_0.localstorage"))
    .filter((file) => existsSync(file));
}

describe("store in the real engine", () => {
  it("keeps a drill saved through the Flash page across a normal quit, in the app's data directory", async () => {
    app = await startApp({ dataHome });
    await signIn(app, "demo.student", "terrix-demo");
    await openPracticePage(app.session, "/flash");
    await clickText(app.session, "Custom", "[role=tab]");
    await choose(app.session, "Digits", "1");
    await choose(app.session, "Speed", "Faster");
    await choose(app.session, "Questions", "2");
    await clickText(app.session, "Start Flash Practice");
    await answer(app.session, "7");
    await waitUntil(
      () => app!.session.execute<boolean>("return /Correct!|Incorrect/.test(document.body.innerText);"),
      15000,
      "feedback",
    );
    await clickText(app.session, "End Early");
    await waitForSummary(app.session);
    const saved = await waitUntil(
      async () => {
        const rows = await storedRows(app!.session, SESSIONS);
        return rows.length === 1 ? rows : null;
      },
      15000,
      "the stored session",
    ).then((rows) => rows!);
    expect(saved[0]).toMatchObject({ id: 1, practice_type: "Flash", answered: 1, ended_early: 1 });
    const answers = await storedRows(app.session, ANSWERS);
    expect(answers).toMatchObject([{ session_id: 1, question_index: 0, user_answer: 7 }]);

    await app.stop();
    app = undefined;
    expect(localStorageFiles()).toHaveLength(1);

    app = await startApp({ dataHome });
    await waitForText(app.session, "Dashboard", 30000);
    expect(await storedRows(app.session, SESSIONS)).toEqual(saved);
    expect(await storedRows(app.session, ANSWERS)).toEqual(answers);
    await app.session.navigate(`${APP_ORIGIN}/progress/session/1`);
    await waitForText(app.session, "Practice Exited Early", 30000);
    const review = await app.session.execute<string[]>(
      "return [...document.querySelectorAll('li[data-question-index]')].map((li) => li.innerText);",
    );
    expect(review).toHaveLength(1);
    expect(review[0]).toContain(JSON.parse(String(answers[0].question_json)).join(", "));
  });

  it("counts a session at 00:30 in Tokyo on today's bar when the application runs in Tokyo", async () => {
    app = await startApp({ dataHome, env: { TZ: "Asia/Tokyo" } });
    await signIn(app, "demo.student", "terrix-demo");
    expect(await app.session.execute<string>("return Intl.DateTimeFormat().resolvedOptions().timeZone;")).toBe(
      "Asia/Tokyo",
    );
    // Today's date in Tokyo by the page's clock; 00:30 there is 15:30 UTC of the day before.
    const now = await app.session.execute<number>("return Date.now();");
    const today = new Intl.DateTimeFormat("en-CA", { timeZone: "Asia/Tokyo" }).format(now);
    const [y, m, d] = today.split("-").map(Number);
    const finishedAt = Date.UTC(y, m - 1, d, 0, 30) - 9 * 3600_000;
    const results = Array.from({ length: 4 }, (_, i) => ({
      question: [i + 2, 3],
      userAnswer: i + 5,
      correctAnswer: i + 5,
      correct: true,
      round: 1,
    }));
    await writePageImage(
      app.session,
      await buildHistoryImage([
        {
          settings: {
            mode: "Structured",
            level: "Foundation",
            practiceType: "Flash",
            numQuestions: 5,
            speed: "Normal",
          },
          results,
          total: 4,
          startedAt: finishedAt - 60_000,
          finishedAt,
          durationMs: 60_000,
          endedEarly: false,
        },
      ]),
    );
    await app.session.navigate(`${APP_ORIGIN}/progress`);
    await clickText(app.session, "7D", "[role=tab]");
    const bars = await waitUntil(
      async () => {
        const found = await app!.session.execute<[string, string][]>(
          "return [...document.querySelectorAll('[data-activity-day]')].map((b) => [b.dataset.activityDay, b.style.height]);",
        );
        return found.length === 7 && found.some(([, height]) => height === "100%") ? found : null;
      },
      30000,
      "the 7-day bars",
    ).then((found) => found!);
    expect(bars.at(-1)).toEqual([today, "100%"]);
    expect(bars.slice(0, 6).every(([, height]) => height === "2%")).toBe(true);
    await findByText(app.session, "[data-metric=Streak] span", "1d");
    await findByText(app.session, "[data-metric=Answered] span", "4");
  });
});
