// The progress page over the real store (sql.js in memory, the window's local storage) with
// the clock and the time zone fixed: a history across local midnight and the change to
// daylight time on 9 March 2025 in New York, counted by hand.
import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter } from "react-router";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  DB_STORAGE_KEY,
  getDatabase,
  saveSession,
  type AnswerResult,
  type PracticeSettings,
  type PracticeType,
  type SessionResult,
} from "../store";
import { TooltipProvider } from "../kit";
import { customSettings, FLASH_FOUNDATION } from "../store/testing/store";
import { runInTimeZone } from "../test/timeZone";
import { ProgressPage } from "./ProgressPage";

runInTimeZone("America/New_York");

// Mon 10 March 2025, 10:00 EDT.
const NOW = Date.UTC(2025, 2, 10, 14, 0);

const STRUCTURED = (practiceType: PracticeType): PracticeSettings => ({
  ...FLASH_FOUNDATION,
  practiceType,
  numQuestions: 1,
});
const CUSTOM = (practiceType: PracticeType) =>
  customSettings({ practiceType, digits: 2, numQuestions: 5, speed: "Fast" });

function results(answered: number, correct: number): AnswerResult[] {
  return Array.from({ length: answered }, (_, i) => ({
    question: [10, 20, 30],
    userAnswer: i < correct ? 60 : 61,
    correctAnswer: 60,
    correct: i < correct,
    round: 1,
  }));
}

function drill(
  settings: PracticeSettings,
  finishedAt: number,
  answered: number,
  correct: number,
  fields: Partial<SessionResult> = {},
): SessionResult {
  return {
    settings,
    results: results(answered, correct),
    total: answered,
    startedAt: finishedAt - 60_000,
    finishedAt,
    durationMs: 60_000,
    endedEarly: false,
    ...fields,
  };
}

async function seedHistory() {
  const at = (day: number, hour: number, minute = 0) => Date.UTC(2025, 2, day, hour, minute);
  await saveSession(drill(CUSTOM("Flash"), Date.UTC(2025, 0, 15, 17), 10, 10, { settings: STRUCTURED("Listening") })); // G
  await saveSession(drill(CUSTOM("Flash"), at(2, 17), 200, 29)); // F: Sun 2 Mar 12:00 EST
  await saveSession(drill(STRUCTURED("Listening"), at(7, 17), 7, 7)); // A: Fri 7 Mar 12:00 EST
  await saveSession(drill(CUSTOM("Flash"), at(9, 4, 30), 10, 8)); // B: Sat 8 Mar 23:30 EST
  await saveSession(drill(STRUCTURED("Listening"), at(9, 5, 10), 20, 15, { total: 26, endedEarly: true })); // C: Sun 9 Mar 00:10 EST
  await saveSession(drill(CUSTOM("Flash"), at(10, 3, 50), 5, 5)); // D: Sun 9 Mar 23:50 EDT
  await saveSession(drill(STRUCTURED("Listening"), at(10, 13), 8, 6)); // E: Mon 10 Mar 09:00 EDT
}

function renderPage() {
  return render(
    <TooltipProvider delayDuration={0}>
      <MemoryRouter initialEntries={["/progress"]}>
        <ProgressPage />
      </MemoryRouter>
    </TooltipProvider>,
  );
}

const tiles = () =>
  ["Streak", "Accuracy", "Answered", "Sessions"].map(
    (label) => document.querySelector(`[data-metric="${label}"] span`)!.textContent,
  );
const panelLines = (type: string) =>
  [...document.querySelectorAll(`[data-practice-type="${type}"] p`)].map((line) => line.textContent);
const bars = () => screen.queryAllByRole("img") as HTMLElement[];
const rows = () => screen.queryAllByRole("listitem");

beforeEach(async () => {
  vi.useFakeTimers({ toFake: ["Date"], now: NOW });
  const db = await getDatabase();
  await db.execAsync("DELETE FROM practice_answers; DELETE FROM practice_sessions;");
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

async function showRange(range: string, sessions: string) {
  await userEvent.click(screen.getByRole("tab", { name: range }));
  await waitFor(() => expect(tiles()[3]).toBe(sessions));
}

describe("figures across local midnight and the change to daylight time", () => {
  it.each([
    {
      range: "7D",
      tiles: ["4d", "82%", "50", "5"],
      listening: ["80%", "35 answered · 3 sessions"],
      flash: ["87%", "15 answered · 2 sessions"],
    },
    {
      range: "30D",
      tiles: ["4d", "28%", "250", "6"],
      listening: ["80%", "35 answered · 3 sessions"],
      flash: ["20%", "215 answered · 3 sessions"],
    },
    {
      range: "All",
      tiles: ["4d", "31%", "260", "7"],
      listening: ["84%", "45 answered · 4 sessions"],
      flash: ["20%", "215 answered · 3 sessions"],
    },
  ])("$range: tiles $tiles", async ({ range, tiles: expected, listening, flash }) => {
    await seedHistory();
    renderPage();
    await waitFor(() => expect(tiles()[3]).toBe("6"));
    if (range !== "30D") await showRange(range, expected[3]);
    expect(tiles()).toEqual(expected);
    expect(panelLines("Listening")).toEqual(listening);
    expect(panelLines("Flash")).toEqual(flash);
  });

  it("7D: one bar per local day, oldest first, the days that were UTC-shifted counted locally", async () => {
    await seedHistory();
    renderPage();
    await showRange("7D", "5");
    expect(bars().map((bar) => bar.getAttribute("aria-label"))).toEqual([
      "Tue 4: 0 questions",
      "Wed 5: 0 questions",
      "Thu 6: 0 questions",
      "Fri 7: 7 questions",
      "Sat 8: 10 questions",
      "Sun 9: 25 questions",
      "Mon 10: 8 questions",
    ]);
    expect(bars().map((bar) => bar.style.height)).toEqual(["2%", "2%", "2%", "28%", "40%", "100%", "32%"]);
    expect(rows()).toHaveLength(5);
    const lines = rows().map((row) => row.textContent);
    expect(lines[0]).toMatch(/^Listening/);
    expect(lines[1]).toMatch(/^FlashMar 9, 11:50 PM · Custom · 2d · Fast/);
    expect(lines[2]).toMatch(/^ListeningEnded earlyMar 9, 12:10 AM · Foundation · Normal75%15\/20/);
    expect(lines[3]).toMatch(/^FlashMar 8, 11:30 PM/);
    expect(lines[4]).toMatch(/^ListeningMar 7, 12:00 PM/);
  });

  it("30D: thirty bars scaled to the busiest day; a share of 29 in 200 reads 15%", async () => {
    await seedHistory();
    renderPage();
    await waitFor(() => expect(tiles()[3]).toBe("6"));
    expect(bars()).toHaveLength(30);
    expect(screen.getByRole("img", { name: "Sun 2: 200 questions" }).style.height).toBe("100%");
    expect(screen.getByRole("img", { name: "Sun 9: 25 questions" }).style.height).toBe("12.5%");
    const f = rows().find((row) => row.textContent?.startsWith("FlashMar 2"))!;
    expect(within(f).getByText("15%")).toBeInTheDocument();
    expect(within(f).getByText("29/200")).toBeInTheDocument();
  });

  it("ends on the range chosen last when ranges are switched faster than they load", async () => {
    await seedHistory();
    renderPage();
    await userEvent.click(screen.getByRole("tab", { name: "7D" }));
    await userEvent.click(screen.getByRole("tab", { name: "All" }));
    await waitFor(() => expect(tiles()).toEqual(["4d", "31%", "260", "7"]));
    expect(rows()).toHaveLength(7);
  });
});

describe("deleting over the real store", () => {
  async function seedTwelve() {
    for (let i = 0; i < 12; i++) {
      await saveSession(drill(CUSTOM("Flash"), NOW - (12 - i) * 3_600_000, i + 1, i + 1));
    }
  }

  it("removes the newest of twelve; the eleventh moves up and the figures follow", async () => {
    await seedTwelve();
    renderPage();
    await waitFor(() => expect(tiles()[3]).toBe("12"));
    const before = rows().map((row) => row.dataset.sessionId);
    expect(before).toHaveLength(10);
    const todayBefore = bars().at(-1)!.getAttribute("aria-label");

    await userEvent.click(within(rows()[0]).getByRole("button", { name: "Delete session" }));
    await waitFor(() => expect(tiles()[3]).toBe("11"));
    const after = rows().map((row) => row.dataset.sessionId);
    expect(after).toEqual([...before.slice(1), expect.any(String)]);
    expect(after).not.toContain(before[0]);
    expect(tiles()[2]).toBe(String(78 - 12));
    expect(bars().at(-1)!.getAttribute("aria-label")).not.toBe(todayBefore);
  });

  it("shows the store's error when storage refuses the delete, and deletes once it has room", async () => {
    await seedTwelve();
    renderPage();
    await waitFor(() => expect(tiles()[3]).toBe("12"));
    const errors = vi.spyOn(console, "error").mockImplementation(() => {});
    const full = vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
    });
    const newest = rows()[0].dataset.sessionId;

    await userEvent.click(within(rows()[0]).getByRole("button", { name: "Delete session" }));
    const card = await screen.findByRole("alert");
    expect(card).toHaveTextContent("Unable to delete session");
    expect(card).toHaveTextContent("5 MiB of local storage");
    expect(errors).toHaveBeenCalledWith("Session delete error:", expect.stringContaining("5 MiB"), expect.any(Error));
    expect(rows()[0].dataset.sessionId).toBe(newest);

    full.mockRestore();
    await userEvent.click(within(rows()[0]).getByRole("button", { name: "Delete session" }));
    await waitFor(() => expect(tiles()[3]).toBe("11"));
    expect(screen.queryByRole("alert")).toBeNull();
    expect(rows().map((row) => row.dataset.sessionId)).not.toContain(newest);
  });

  it("frees stored room: the stored image is shorter after a delete", async () => {
    for (let i = 0; i < 3; i++) await saveSession(drill(CUSTOM("Flash"), NOW - (i + 1) * 3_600_000, 400, 300));
    renderPage();
    await waitFor(() => expect(tiles()[3]).toBe("3"));
    const before = localStorage.getItem(DB_STORAGE_KEY)!.length;
    await userEvent.click(within(rows()[0]).getByRole("button", { name: "Delete session" }));
    await waitFor(() => expect(tiles()[3]).toBe("2"));
    expect(localStorage.getItem(DB_STORAGE_KEY)!.length).toBeLessThan(before);
  });
});

describe("damaged stored records", () => {
  it.each(["null", "5", '{"mode":"Custom"}'])("a settings record %s leaves the row its date", async (json) => {
    const db = await getDatabase();
    await saveSession(drill(CUSTOM("Flash"), Date.UTC(2025, 2, 10, 3, 50), 5, 5));
    await db.execAsync("UPDATE practice_sessions SET settings_json = ?", [json]);
    renderPage();
    await waitFor(() => expect(rows()).toHaveLength(1));
    expect(rows()[0]).toHaveTextContent(/^FlashMar 9, 11:50 PM100%5\/5$/);
  });

  it("a settings record that is no JSON never takes the page down", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    const db = await getDatabase();
    await saveSession(drill(CUSTOM("Flash"), NOW - 3_600_000, 5, 5));
    await db.execAsync("UPDATE practice_sessions SET settings_json = '{'");
    renderPage();
    await waitFor(() => expect(screen.queryByRole("alert") ?? rows()[0]).toBeTruthy());
    expect(screen.getByText("Progress")).toBeInTheDocument();
  });
});
