// Progress after two drills run through the practice pages (Listening with the page's speech
// stand-in, then Flash): every range counts both, and each review lists every answer as given.
import { describe, expect, it } from "vitest";
import { APP_ORIGIN, clickText, findByText, waitForText, waitUntil } from "./app";
import { INSTALL_FAKE_SPEECH, READ_FAKE_SPEECH } from "./practice/fakeSpeech";
import {
  OBSERVE_FLASH,
  answer,
  choose,
  clearFlashLog,
  flashedQuestions,
  openPracticePage,
  waitForSummary,
} from "./practice/drill";
import { storedRows } from "./storeImage";
import { useSignedInStudent } from "./studentApp";

const student = useSignedInStudent();
const sum = (numbers: number[]) => numbers.reduce((a, b) => a + b, 0);
const spokenNumber = (text: string) => (text.startsWith("minus ") ? -Number(text.slice(6)) : Number(text));

interface Given {
  question: number[];
  typed: number;
}

async function customDrill(type: "Listening" | "Flash"): Promise<void> {
  await clickText(student().session, "Custom", "[role=tab]");
  if (type === "Flash") await choose(student().session, "Digits", "1");
  else for (const rows of ["5", "7"]) await choose(student().session, "Rows", rows);
  await choose(student().session, "Speed", "Faster");
  await choose(student().session, "Questions", "2");
  await clickText(student().session, `Start ${type} Practice`);
}

// Answers each presented question, right when `right[i]`, else one too high.
async function answerAll(read: () => Promise<number[]>, right: boolean[]): Promise<Given[]> {
  const given: Given[] = [];
  for (const [i, isRight] of right.entries()) {
    await waitUntil(() => student().session.find('input[placeholder="?"]'), 30000, "the answer field");
    const question = await read();
    const typed = sum(question) + (isRight ? 0 : 1);
    await answer(student().session, String(typed));
    given.push({ question, typed });
    await waitForText(student().session, isRight ? "Correct!" : "Incorrect");
    await clickText(student().session, i + 1 < right.length ? "Next" : "Finish");
  }
  await waitForSummary(student().session);
  return given;
}

async function reviewOf(id: number): Promise<string[][]> {
  await student().session.navigate(`${APP_ORIGIN}/progress/session/${id}`);
  await waitForText(student().session, "Practice Complete", 30000);
  return student().session.execute<string[][]>(
    `return [...document.querySelectorAll("li[data-question-index]")]
       .map((li) => li.innerText.split("\\n").map((l) => l.trim()).filter(Boolean));`,
  );
}

const expectedReview = (given: Given[]) =>
  given.map(({ question, typed }, i) => [
    `Question ${i + 1}`,
    typed === sum(question) ? "Correct" : "Missed",
    question.join(", "),
    "Your answer",
    String(typed),
    "Answer",
    String(sum(question)),
  ]);

describe("progress from drills", () => {
  it("counts a Listening and a Flash drill in every range and reviews every answer", async () => {
    await openPracticePage(student().session, "/listening");
    await student().session.execute(INSTALL_FAKE_SPEECH, [50]);
    await customDrill("Listening");
    let heard = 0;
    const listening = await answerAll(async () => {
      const log = await student().session.execute<{ spoken: { text: string }[] }>(READ_FAKE_SPEECH);
      const question = log.spoken.slice(heard).map((u) => spokenNumber(u.text));
      heard = log.spoken.length;
      return question;
    }, [true, false]);

    await openPracticePage(student().session, "/flash");
    await student().session.execute(OBSERVE_FLASH);
    await customDrill("Flash");
    const flash = await answerAll(async () => {
      const { numbers } = await flashedQuestions(student().session);
      await clearFlashLog(student().session);
      return numbers[0];
    }, [true, true]);
    await waitUntil(
      async () => (await storedRows(student().session, "SELECT id FROM practice_sessions")).length === 2,
      15000,
      "both sessions to be stored",
    );

    await student().session.navigate(`${APP_ORIGIN}/progress`);
    await waitForText(student().session, "Recent Sessions", 30000);
    for (const range of ["30D", "7D", "All"]) {
      await clickText(student().session, range, "[role=tab]");
      await findByText(student().session, "[data-metric=Sessions] span", "2");
      const shown = await student().session.execute<{ metrics: string[]; panels: string[]; rows: string[] }>(
        `return {
           metrics: [...document.querySelectorAll("[data-metric] span")].map((s) => s.textContent),
           panels: [...document.querySelectorAll("[data-practice-type] p")].map((p) => p.textContent),
           rows: [...document.querySelectorAll("li[data-session-id] button:first-child")].map((b) => b.innerText.replace(/\\s+/g, " ").trim()),
         };`,
      );
      expect(shown.metrics).toEqual(["1d", "75%", "4", "2"]);
      expect(shown.panels).toEqual(["50%", "2 answered · 1 sessions", "100%", "2 answered · 1 sessions"]);
      expect(shown.rows).toHaveLength(2);
      expect(shown.rows[0]).toMatch(/^Flash .* · Custom · 1d · Faster 100% 2\/2$/);
      expect(shown.rows[1]).toMatch(/^Listening .* · Custom · 1d · Faster 50% 1\/2$/);
    }

    expect(await reviewOf(1)).toEqual(expectedReview(listening));
    expect(await reviewOf(2)).toEqual(expectedReview(flash));
  });
});
