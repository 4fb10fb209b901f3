// Practice drills in the real application, signed in as the demo student: Flash and Listening
// from Start to the stored session, negative and decimal answers typed into the real number field,
// questions that cannot be made, a save refused by full storage, and the structure page.
import { describe, expect, it } from "vitest";
import { APP_ORIGIN, clickText, findByText, sleep, waitForText, waitUntil } from "./app";
import { INSTALL_FAKE_SPEECH, READ_FAKE_SPEECH } from "./practice/fakeSpeech";
import {
  OBSERVE_FLASH,
  answer,
  bodyHas,
  choose,
  clearFlashLog,
  feedbackNumbers,
  flashedQuestions,
  openPracticePage,
  pressedIn,
  selectedTab,
  tiles,
  waitForFeedback,
  waitForSummary,
} from "./practice/drill";
import { pageImage, storedRows } from "./storeImage";
import { useSignedInStudent } from "./studentApp";

interface SpeechLog {
  spoken: { text: string; rate: number; pitch: number; volume: number; voice: unknown; lang: string; at: number }[];
  cancels: number[];
}

const app = useSignedInStudent();
const session = () => app().session;
const sum = (numbers: number[]) => numbers.reduce((a, b) => a + b, 0);

async function storedSession(id: number) {
  const [row] = await storedRows(session(), `SELECT * FROM practice_sessions WHERE id = ${id}`);
  const answers = await storedRows(
    session(),
    `SELECT question_index, round, question_json, user_answer, correct_answer, correct
     FROM practice_answers WHERE session_id = ${id} ORDER BY question_index`,
  );
  return { row, answers };
}

async function lastSessionId(): Promise<number> {
  const [row] = await storedRows(session(), "SELECT COALESCE(MAX(id), 0) AS id FROM practice_sessions");
  return Number(row?.id ?? 0);
}

async function waitForSave(after: number): Promise<number> {
  return waitUntil(
    async () => {
      const id = await lastSessionId();
      return id > after ? id : 0;
    },
    15000,
    "the session to be stored",
  );
}

// One Flash question: its flashes as observed, answered with `typed` (the sum when omitted).
async function flashQuestion(typed?: (numbers: number[]) => string): Promise<number[]> {
  await waitUntil(() => session().find('input[placeholder="?"]'), 30000, "the answer field");
  const { numbers, blanksBetween } = await flashedQuestions(session());
  expect(numbers).toHaveLength(1);
  expect(blanksBetween).toBe(true);
  await answer(session(), typed ? typed(numbers[0]) : String(sum(numbers[0])));
  return numbers[0];
}

describe("practice", () => {
  it("runs a Custom Flash drill to a stored session, replays the same numbers, and returns to the defaults", async () => {
    await openPracticePage(session(), "/flash");
    await session().execute(OBSERVE_FLASH);
    await clickText(session(), "Custom", "[role=tab]");
    await choose(session(), "Digits", "1");
    expect(await pressedIn(session(), "Rows")).toEqual(["3"]);
    await choose(session(), "Speed", "Faster");
    await choose(session(), "Questions", "2");
    const before = await lastSessionId();
    const imageBefore = await pageImage(session());

    await clickText(session(), "Start Flash Practice");
    const countdown = await waitUntil(() => session().find("[data-testid=countdown]"), 5000, "the countdown");
    expect(["3", "2", "1"]).toContain(await session().text(countdown));
    expect(await bodyHas(session(), "Question 1 / 2")).toBe(true);
    expect(await bodyHas(session(), "Score: 0/0")).toBe(true);

    const first = await flashQuestion();
    expect(first).toHaveLength(3);
    // One digit each, from a positive start, and the running total never below 0.
    for (const n of first) expect(Math.abs(n) >= 1 && Math.abs(n) <= 9).toBe(true);
    expect(first.every((_, i) => sum(first.slice(0, i + 1)) >= 0) && first[0] > 0).toBe(true);
    await waitForFeedback(session(), "Correct!");
    expect(await feedbackNumbers(session())).toEqual(first);
    expect(await bodyHas(session(), `Your answer: ${sum(first)}`)).toBe(true);
    await clearFlashLog(session());
    await clickText(session(), "Next");
    await waitForText(session(), "Question 2 / 2");
    expect(await bodyHas(session(), "Score: 1/1")).toBe(true);

    // A negative answer must survive typing into the number field.
    const second = await flashQuestion(() => "-12");
    await waitForFeedback(session(), "Incorrect");
    expect(await bodyHas(session(), "Your answer: -12")).toBe(true);
    expect(await bodyHas(session(), `Answer: ${sum(second)}`)).toBe(true);
    expect(await feedbackNumbers(session())).toEqual(second);
    await clickText(session(), "Finish");

    await waitForSummary(session());
    expect(await bodyHas(session(), "50%")).toBe(true);
    expect(await bodyHas(session(), "1 of 2 correct")).toBe(true);
    expect(await bodyHas(session(), "Practice ended early")).toBe(false);
    expect(await tiles(session())).toEqual({ Answered: "2", Correct: "1", Missed: "1", Remaining: "0" });

    const id = await waitForSave(before);
    expect(await pageImage(session())).not.toBe(imageBefore);
    const stored = await storedSession(id);
    expect(stored.row).toMatchObject({
      practice_type: "Flash",
      mode: "Custom",
      level: null,
      speed: "Faster",
      num_questions: 2,
      total: 2,
      answered: 2,
      correct: 1,
      missed: 1,
      remaining: 0,
      accuracy: 50,
      ended_early: 0,
      settings_json:
        '{"mode":"Custom","practiceType":"Flash","digits":1,"rows":[3],"formula":"None","subtraction":false,"numQuestions":2,"speed":"Faster"}',
    });
    expect(Number(stored.row.finished_at) - Number(stored.row.started_at)).toBe(Number(stored.row.duration_ms));
    expect(Number(stored.row.duration_ms)).toBeGreaterThanOrEqual(3000);
    expect(stored.answers).toEqual([
      {
        question_index: 0,
        round: 1,
        question_json: JSON.stringify(first),
        user_answer: sum(first),
        correct_answer: sum(first),
        correct: 1,
      },
      {
        question_index: 1,
        round: 1,
        question_json: JSON.stringify(second),
        user_answer: -12,
        correct_answer: sum(second),
        correct: 0,
      },
    ]);

    // The summary stays after the save has completed.
    await sleep(2000);
    expect(await bodyHas(session(), "1 of 2 correct")).toBe(true);
    expect(await bodyHas(session(), "This session could not be saved")).toBe(false);

    await clearFlashLog(session());
    await clickText(session(), "Practice Again");
    expect(await flashQuestion()).toEqual(first);
    await waitForFeedback(session(), "Correct!");
    await clearFlashLog(session());
    await clickText(session(), "Next");
    expect(await flashQuestion()).toEqual(second);
    await waitForFeedback(session(), "Correct!");
    await clickText(session(), "Finish");
    await waitForSummary(session());
    expect(await bodyHas(session(), "100%")).toBe(true);
    const replay = await storedSession(await waitForSave(id));
    expect(replay.row).toMatchObject({ answered: 2, correct: 2, ended_early: 0 });
    expect(replay.answers.map((a) => a.question_json)).toEqual([JSON.stringify(first), JSON.stringify(second)]);
    expect(Number(replay.row.started_at)).toBeGreaterThan(Number(stored.row.finished_at));

    await clickText(session(), "Back to Menu");
    await findByText(session(), "button", "Start Flash Practice");
    expect(await selectedTab(session())).toEqual(["Structured"]);
    expect(await pressedIn(session(), "Level")).toEqual(["Foundation"]);
    expect(await pressedIn(session(), "Speed")).toEqual(["Normal"]);
    expect(await pressedIn(session(), "Questions")).toEqual(["5"]);
  });

  it("scores a decimal answer typed into the number field by its leading integer", async () => {
    await openPracticePage(session(), "/flash");
    await session().execute(OBSERVE_FLASH);
    await clickText(session(), "Custom", "[role=tab]");
    await choose(session(), "Digits", "1");
    await choose(session(), "Speed", "Faster");
    await choose(session(), "Questions", "2");
    const before = await lastSessionId();
    await clickText(session(), "Start Flash Practice");

    // The field's default step of 1 must not keep a fraction from being submitted.
    for (const [typed, scored, onward] of [
      ["12.7", 12, "Next"],
      ["-3.9", -3, "Finish"],
    ] as const) {
      await flashQuestion(() => typed);
      await waitForText(session(), `Your answer: ${scored}`, 15000);
      await clearFlashLog(session());
      await clickText(session(), onward);
    }

    await waitForSummary(session());
    const stored = await storedSession(await waitForSave(before));
    expect(stored.answers.map((a) => a.user_answer)).toEqual([12, -3]);
  });

  it("speaks a Listening drill through the page's speech synthesis and ends it early while speaking", async () => {
    await openPracticePage(session(), "/listening");
    expect(await session().execute<boolean>(INSTALL_FAKE_SPEECH, [300])).toBe(true);
    await clickText(session(), "Custom", "[role=tab]");
    await choose(session(), "Rows", "5");
    await choose(session(), "Rows", "7");
    expect(await pressedIn(session(), "Rows")).toEqual(["3"]);
    await choose(session(), "Formula", "Small Friends");
    await choose(session(), "Subtraction", "Off");
    expect(await pressedIn(session(), "Subtraction")).toEqual(["On"]);
    await choose(session(), "Speed", "Faster");
    await choose(session(), "Questions", "2");
    const before = await lastSessionId();
    // When the answer field comes on screen, by the page's clock.
    await session().execute(
      `window.__answerShownAt = [];
       new MutationObserver(() => {
         const shown = !!document.querySelector('input[placeholder="?"]');
         if (shown && !window.__answerShown) window.__answerShownAt.push(performance.now());
         window.__answerShown = shown;
       }).observe(document.body, { childList: true, subtree: true });`,
    );

    await clickText(session(), "Start Listening Practice");
    await waitUntil(() => session().find('input[placeholder="?"]'), 30000, "the answer field");
    const speech = await session().execute<SpeechLog>(READ_FAKE_SPEECH);
    expect(speech.spoken).toHaveLength(3);
    expect(speech.cancels.length).toBeGreaterThanOrEqual(1);
    for (const utterance of speech.spoken) {
      expect(utterance).toMatchObject({ rate: 1, pitch: 1, volume: 1, voice: null, lang: "" });
    }
    const [shownAt] = await session().execute<number[]>("return window.__answerShownAt;");
    // The last utterance lasts 300 ms, then the 30 ms pause and the 500 ms tail.
    expect(shownAt - speech.spoken[2].at).toBeGreaterThanOrEqual(829);

    await answer(session(), "0");
    const numbers = await feedbackNumbers(session());
    expect(speech.spoken.map((u) => u.text)).toEqual(numbers.map((n) => (n < 0 ? `minus ${-n}` : String(n))));
    expect(numbers[0]).toBeGreaterThan(0);

    await clickText(session(), "Next");
    await waitUntil(
      () =>
        session().execute<boolean>(
          "return document.querySelector('[data-testid=listening-indicator]')?.dataset.speaking === 'true';",
        ),
      10000,
      "the second question to be spoken",
    );
    const during = await session().execute<SpeechLog>(READ_FAKE_SPEECH);
    await clickText(session(), "End Early");
    await waitForSummary(session());
    const after = await session().execute<SpeechLog>(READ_FAKE_SPEECH);
    expect(after.cancels.length).toBeGreaterThan(during.cancels.length);
    await sleep(1000);
    const later = await session().execute<SpeechLog>(READ_FAKE_SPEECH);
    expect(later.spoken).toHaveLength(after.spoken.length);
    expect(await bodyHas(session(), "Practice ended early")).toBe(true);
    expect(await tiles(session())).toMatchObject({ Answered: "1", Remaining: "1" });

    const stored = await storedSession(await waitForSave(before));
    expect(stored.row).toMatchObject({
      practice_type: "Listening",
      mode: "Custom",
      total: 2,
      answered: 1,
      ended_early: 1,
    });
    expect(JSON.parse(String(stored.row.settings_json))).toMatchObject({
      formula: "Small Friends",
      subtraction: true,
      speed: "Faster",
    });
    expect(stored.answers.map((a) => a.question_json)).toEqual([JSON.stringify(numbers)]);
    await clickText(session(), "Back to Menu");
  });

  it("shows questions that cannot be made inline, with a way back to the form", async () => {
    await openPracticePage(session(), "/listening");
    const imageBefore = await pageImage(session());
    const cases: [string, () => Promise<void>][] = [
      [
        "Unable to generate question",
        async () => {
          await choose(session(), "Formula", "Mixed Friends");
        },
      ],
      [
        "Custom practice requires rows",
        async () => {
          for (const rows of ["3", "5", "7"]) await choose(session(), "Rows", rows);
          expect(await pressedIn(session(), "Rows")).toEqual([]);
        },
      ],
    ];
    for (const [message, setUp] of cases) {
      await clickText(session(), "Custom", "[role=tab]");
      await setUp();
      await clickText(session(), "Start Listening Practice");
      await findByText(session(), "[role=alert] p", message);
      await sleep(1200);
      expect(await session().findAll("[data-testid=countdown]")).toEqual([]);
      expect(await bodyHas(session(), "End Early")).toBe(false);
      expect(await bodyHas(session(), "Calvorin could not start")).toBe(false);
      await clickText(session(), "Back to Menu");
      await findByText(session(), "button", "Start Listening Practice");
      expect(await selectedTab(session())).toEqual(["Structured"]);
    }
    expect(await pageImage(session())).toBe(imageBefore);
  });

  it("shows a save refused by full storage and keeps the window working", async () => {
    await openPracticePage(session(), "/flash");
    await session().execute(OBSERVE_FLASH);
    const before = await lastSessionId();
    // Fill the origin's 5 MiB to just below the quota, so the next save cannot fit.
    const filled = await session().execute<boolean>(
      `const quota = 5 * 1024 * 1024;
       const units = (s) => (/[\\u0100-\\uffff]/.test(s) ? 2 : 1) * s.length;
       let used = 0;
       for (let i = 0; i < localStorage.length; i++) {
         const key = localStorage.key(i);
         used += units(key) + units(localStorage.getItem(key));
       }
       for (let margin = 16; margin < 4096; margin *= 2) {
         try { localStorage.setItem("e2e-junk", "x".repeat(quota - used - 8 - margin)); return true; } catch {}
       }
       return false;`,
    );
    expect(filled).toBe(true);
    const imageBefore = await pageImage(session());
    try {
      await clickText(session(), "Custom", "[role=tab]");
      await choose(session(), "Digits", "1");
      await choose(session(), "Speed", "Faster");
      await choose(session(), "Questions", "2");
      await clickText(session(), "Start Flash Practice");
      await flashQuestion();
      await waitForFeedback(session(), "Correct!");
      await clickText(session(), "End Early");
      await waitForSummary(session());
      await waitForText(session(), "This session could not be saved: ");
      const message = await session().execute<string>("return document.querySelector('main [role=alert]').innerText;");
      expect(message).toMatch(/^This session could not be saved: .*local storage/);
      expect(await bodyHas(session(), "1 of 1 correct")).toBe(true);
      expect(await lastSessionId()).toBe(before);
      expect(await pageImage(session())).toBe(imageBefore);

      await clickText(session(), "Back to Menu");
      await findByText(session(), "button", "Start Flash Practice");
      expect(await bodyHas(session(), "This session could not be saved: ")).toBe(true);
    } finally {
      await session().execute("localStorage.removeItem('e2e-junk');");
    }
    expect(await session().execute<string | null>("return localStorage.getItem('e2e-junk');")).toBeNull();
    await clickText(session(), "Start Flash Practice");
    await waitUntil(() => session().find("[data-testid=countdown]"), 5000, "the countdown");
    expect(await bodyHas(session(), "This session could not be saved")).toBe(false);
    await clickText(session(), "End Early");
    await waitForSummary(session());
    await waitForSave(before);
  });

  it("draws the curriculum: three Listening levels, then two Flash levels", async () => {
    await session().navigate(`${APP_ORIGIN}/structure`);
    const levels = () =>
      session().execute<string[]>("return [...document.querySelectorAll('main h3')].map((h) => h.textContent);");
    await waitUntil(async () => (await levels()).length > 0, 30000, "the structure cards");
    expect(await selectedTab(session())).toEqual(["Listening"]);
    expect(await levels()).toEqual(["Prefoundation", "Foundation", "Construction"]);
    await clickText(session(), "Flash", "[role=tab]");
    await waitUntil(async () => (await levels()).length === 2, 5000, "the Flash cards");
    expect(await levels()).toEqual(["Foundation", "Construction"]);
  });
});
