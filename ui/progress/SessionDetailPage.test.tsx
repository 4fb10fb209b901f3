// The review page over the real store (sql.js in memory, the window's local storage): the three
// views, the failure view, and a reload for every id.
import { act, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import type { ReactNode } from "react";
import { Link, MemoryRouter, Route, Routes } from "react-router";
import { beforeEach, describe, expect, it, vi } from "vitest";
import * as store from "../store";
import type { AnswerResult, SavedSession, SessionResult } from "../store";
import { customSettings } from "../store/testing/store";
import { runInTimeZone } from "../test/timeZone";
import { SessionDetailPage } from "./SessionDetailPage";

// The real store, with getSession observable and, in one case, held back.
vi.mock("../store", async (importOriginal) => {
  const real = await importOriginal<typeof import("../store")>();
  return { ...real, getSession: vi.fn(real.getSession) };
});
const realGetSession = vi.mocked(store.getSession).getMockImplementation()!;

runInTimeZone("UTC");

const FLASH_CUSTOM = customSettings({ numQuestions: 10, speed: "Fast" });

function answer(question: number[], userAnswer: number): AnswerResult {
  const correctAnswer = question.reduce((a, b) => a + b, 0);
  return { question, userAnswer, correctAnswer, correct: userAnswer === correctAnswer, round: 1 };
}

function drill(results: AnswerResult[], fields: Partial<SessionResult> = {}): SessionResult {
  const finishedAt = Date.UTC(2025, 2, 5, 21, 7);
  return {
    settings: FLASH_CUSTOM,
    results,
    total: 10,
    startedAt: finishedAt - 65_400,
    finishedAt,
    durationMs: 65_400,
    endedEarly: false,
    ...fields,
  };
}

function renderAt(path: string, outside?: ReactNode) {
  return render(
    <MemoryRouter initialEntries={[path]}>
      <Routes>
        <Route path="/progress/session/:id" element={<SessionDetailPage />} />
      </Routes>
      {outside}
    </MemoryRouter>,
  );
}

const tileValue = (label: string) => screen.getByText(label, { selector: "p" }).previousElementSibling?.textContent;

beforeEach(async () => {
  vi.mocked(store.getSession).mockReset().mockImplementation(realGetSession);
  const db = await store.getDatabase();
  await db.execAsync("DELETE FROM practice_answers; DELETE FROM practice_sessions;");
});

describe("SessionDetailPage", () => {
  it("reviews an ended-early session answer by answer", async () => {
    const saved = await store.saveSession(
      drill([answer([7, -2, 5], 10), answer([3, 4, 1], 9), answer([12345, 1, 1], 12347)], { endedEarly: true }),
    );
    renderAt(`/progress/session/${saved.id}`);
    expect(await screen.findByText("Practice Exited Early")).toBeInTheDocument();
    expect(screen.getByText("67%")).toBeInTheDocument();
    expect(screen.getByText("2 of 3 answered correctly")).toBeInTheDocument();
    expect(screen.getByText("Flash · Wed, Mar 5, 9:07 PM · 1m 5s")).toBeInTheDocument();
    expect(["Answered", "Correct", "Missed", "Remaining"].map(tileValue)).toEqual(["3", "2", "1", "7"]);

    const boxes = screen.getAllByRole("listitem");
    expect(boxes.map((box) => within(box).getByText(/^Question \d+$/).textContent)).toEqual([
      "Question 1",
      "Question 2",
      "Question 3",
    ]);
    expect(boxes.map((box) => within(box).getByText(/^(Correct|Missed)$/).textContent)).toEqual([
      "Correct",
      "Missed",
      "Correct",
    ]);
    expect(within(boxes[0]).getByText("7, -2, 5")).toBeInTheDocument();
    expect(within(boxes[2]).getByText("12345, 1, 1")).toBeInTheDocument();
    expect(boxes[1]).toHaveTextContent("Your answer9Answer8");
    expect(store.getSession).toHaveBeenCalledTimes(1);
  });

  it("says so when no answer was submitted", async () => {
    const saved = await store.saveSession(drill([], { endedEarly: true }));
    renderAt(`/progress/session/${saved.id}`);
    expect(await screen.findByText("No answers submitted.")).toBeInTheDocument();
    expect(screen.getByText("Practice Exited Early")).toBeInTheDocument();
    expect(tileValue("Remaining")).toBe("10");
  });

  it("finds no deleted session", async () => {
    const saved = await store.saveSession(drill([answer([1, 2, 3], 6)]));
    await store.deleteSession(saved.id);
    renderAt(`/progress/session/${saved.id}`);
    expect(await screen.findByText("Session not found")).toBeInTheDocument();
    expect(screen.getByText("This practice session is no longer available.")).toBeInTheDocument();
  });

  it.each(["abc", "-1", " 12", "99999999999999999999"])("asks nothing for the id %j", (id) => {
    renderAt(`/progress/session/${encodeURIComponent(id)}`);
    expect(screen.getByText("Session not found")).toBeInTheDocument();
    expect(store.getSession).not.toHaveBeenCalled();
  });

  it("asks nothing for an empty id", () => {
    render(
      <MemoryRouter initialEntries={["/progress/session"]}>
        <Routes>
          <Route path="/progress/session/:id?" element={<SessionDetailPage />} />
        </Routes>
      </MemoryRouter>,
    );
    expect(screen.getByText("Session not found")).toBeInTheDocument();
    expect(store.getSession).not.toHaveBeenCalled();
  });

  it("shows a stored answer that does not parse as a failure, not as the error screen", async () => {
    const errors = vi.spyOn(console, "error").mockImplementation(() => {});
    const saved = await store.saveSession(drill([answer([1, 2, 3], 6)]));
    const db = await store.getDatabase();
    await db.execAsync("UPDATE practice_answers SET question_json = 'not json' WHERE session_id = ?", [saved.id]);
    renderAt(`/progress/session/${saved.id}`);
    expect(await screen.findByText("Unable to load session")).toBeInTheDocument();
    const message = screen.getByText(/JSON/);
    expect(errors).toHaveBeenCalledWith("Session load error:", message.textContent, expect.any(SyntaxError));
    expect(document.querySelector('[aria-busy="true"]')).toBeNull();
  });

  it("loads again for a new id and drops the late answer for the old one", async () => {
    const first = await store.saveSession(drill([answer([1, 2, 3], 6)]));
    const second = await store.saveSession(
      drill([answer([1, 2, 3], 5), answer([4, 4, 4], 12)], {
        settings: { ...FLASH_CUSTOM, practiceType: "Listening" },
      }),
    );
    let releaseFirst!: () => void;
    const firstHeld = new Promise<void>((resolve) => (releaseFirst = resolve));
    vi.mocked(store.getSession).mockImplementation(async (id) => {
      if (id === first.id) await firstHeld;
      return realGetSession(id);
    });

    renderAt(`/progress/session/${first.id}`, <Link to={`/progress/session/${second.id}`}>next</Link>);
    await userEvent.click(screen.getByRole("link", { name: "next" }));
    expect(await screen.findByText("1 of 2 answered correctly")).toBeInTheDocument();
    await act(async () => {
      releaseFirst();
      await firstHeld;
      await realGetSession(first.id);
    });
    expect(screen.getByText("1 of 2 answered correctly")).toBeInTheDocument();
    expect(screen.queryByText("1 of 1 answered correctly")).toBeNull();
    expect(vi.mocked(store.getSession).mock.calls).toEqual([[first.id], [second.id]]);
  });

  it("shows the placeholders while the session loads", async () => {
    let release!: (session: SavedSession | null) => void;
    vi.mocked(store.getSession).mockReturnValue(new Promise((resolve) => (release = resolve)));
    renderAt("/progress/session/4");
    expect(document.querySelector('[aria-busy="true"]')!.children).toHaveLength(2);
    await act(async () => release(null));
    expect(screen.getByText("Session not found")).toBeInTheDocument();
  });
});
