// The progress page over a replaced store: what it draws from each state of `useProgress`,
// and how it deletes.
import { act, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter, Route, Routes, useLocation } from "react-router";
import { beforeEach, describe, expect, it, vi } from "vitest";
import type { ActivityDay, ProgressData, ProgressState, SessionSummary } from "../store";
import { TooltipProvider } from "../kit";
import { customSettings } from "../store/testing/store";
import { ProgressPage } from "./ProgressPage";

const store = vi.hoisted(() => ({
  state: null as unknown as ProgressState,
  useProgress: vi.fn(),
  deleteSession: vi.fn(),
}));
vi.mock("../store", () => ({ useProgress: store.useProgress, deleteSession: store.deleteSession }));

function emptyData(): ProgressData {
  return {
    overview: { sessions: 0, answered: 0, correct: 0, accuracy: 0, streak: 0, activity: [] },
    byType: [
      { practiceType: "Listening", sessions: 0, answered: 0, correct: 0, accuracy: 0 },
      { practiceType: "Flash", sessions: 0, answered: 0, correct: 0, accuracy: 0 },
    ],
    practiceHistory: [],
  };
}

function summary(id: number, fields: Partial<SessionSummary> = {}): SessionSummary {
  return {
    id,
    finishedAt: Date.UTC(2025, 2, 5, 21, 7),
    practiceType: "Flash",
    mode: "Custom",
    level: null,
    total: 10,
    answered: 10,
    correct: 8,
    accuracy: 80,
    endedEarly: false,
    settings: customSettings({ digits: 2, numQuestions: 10, speed: "Fast" }),
    ...fields,
  };
}

function days(answered: number[]): ActivityDay[] {
  const labels = ["Sat 1", "Sun 2", "Mon 3", "Tue 4", "Wed 5", "Thu 6", "Fri 7"];
  return answered.map((count, i) => ({
    day: `2025-03-0${i + 1}`,
    label: labels[i],
    sessions: count ? 1 : 0,
    answered: count,
  }));
}

function setState(fields: Partial<ProgressState> = {}, data: Partial<ProgressData> = {}) {
  store.state = {
    data: { ...emptyData(), ...data },
    range: "30D",
    setRange: vi.fn(),
    loaded: true,
    loading: false,
    error: null,
    refresh: vi.fn(async () => {}),
    ...fields,
  };
}

function Location() {
  return <p data-testid="location">{useLocation().pathname}</p>;
}

function renderPage() {
  return render(
    <TooltipProvider delayDuration={0}>
      <MemoryRouter initialEntries={["/progress"]}>
        <Routes>
          <Route path="/progress" element={<ProgressPage />} />
          <Route path="*" element={null} />
        </Routes>
        <Location />
      </MemoryRouter>
    </TooltipProvider>,
  );
}

const tile = (label: string) => document.querySelector(`[data-metric="${label}"]`)!;
const panel = (type: string) => document.querySelector(`[data-practice-type="${type}"]`) as HTMLElement;
const bars = () => screen.queryAllByRole("img").map((bar) => bar.style.height);
const location = () => screen.getByTestId("location").textContent;

beforeEach(() => {
  store.useProgress.mockReset().mockImplementation(() => store.state);
  store.deleteSession.mockReset().mockResolvedValue(undefined);
});

describe("ProgressPage figures", () => {
  it("shows zeros and neither card before the first load has ended", () => {
    setState({ loaded: false });
    renderPage();
    expect(store.useProgress).toHaveBeenCalledWith("30D");
    expect(["Streak", "Accuracy", "Answered", "Sessions"].map((label) => tile(label).textContent)).toEqual([
      "0dStreak",
      "0%Accuracy",
      "0Answered",
      "0Sessions",
    ]);
    for (const type of ["Listening", "Flash"]) {
      expect(panel(type)).toHaveTextContent(`${type}0%0 answered · 0 sessions`);
    }
    expect(bars()).toEqual([]);
    expect(screen.getByText("No sessions yet")).toBeInTheDocument();
    expect(screen.queryByText("Start a session")).toBeNull();
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("offers the two drills when the range holds no session, over stubs for every day", async () => {
    setState({}, { overview: { ...emptyData().overview, activity: days([0, 0, 0, 0, 0, 0, 0]) } });
    renderPage();
    expect(screen.getByText("Start a session")).toBeInTheDocument();
    expect(bars()).toEqual(Array(7).fill("2%"));
    await userEvent.click(screen.getByRole("button", { name: "Listening" }));
    expect(location()).toBe("/listening");
  });

  it("leads to Flash practice from the empty state", async () => {
    setState();
    renderPage();
    await userEvent.click(screen.getByRole("button", { name: "Flash" }));
    expect(location()).toBe("/flash");
  });

  it("scales the bars to the busiest day and names each day", async () => {
    const activity = days([0, 5, 20]);
    setState({}, { overview: { ...emptyData().overview, sessions: 2, answered: 25, activity } });
    renderPage();
    expect(bars()).toEqual(["2%", "25%", "100%"]);
    expect(screen.getByText("Sat")).toBeInTheDocument();
    expect(screen.getByText("Mon")).toBeInTheDocument();
    await userEvent.hover(screen.getByRole("img", { name: "Mon 3: 20 questions" }));
    expect(await screen.findByRole("tooltip")).toHaveTextContent("Mon 3: 20 questions");
  });

  it("groups the totals of the tiles but not of the per-type line", () => {
    const overview = { ...emptyData().overview, sessions: 1234, answered: 12345, accuracy: 58, streak: 4 };
    const byType = [
      { practiceType: "Listening" as const, sessions: 1, answered: 12345, correct: 7160, accuracy: 58 },
      emptyData().byType[1],
    ];
    setState({}, { overview, byType });
    renderPage();
    expect(tile("Streak")).toHaveTextContent("4d");
    expect(tile("Accuracy")).toHaveTextContent("58%");
    expect(tile("Answered")).toHaveTextContent("12,345");
    expect(tile("Sessions")).toHaveTextContent("1,234");
    expect(panel("Listening")).toHaveTextContent("58%12345 answered · 1 sessions");
  });

  it("lists the ten newest sessions in the order given", () => {
    const history = Array.from({ length: 20 }, (_, i) => summary(100 - i));
    history[1] = summary(99, { endedEarly: true, answered: 40, correct: 23, accuracy: 58 });
    setState({}, { overview: { ...emptyData().overview, sessions: 20 }, practiceHistory: history });
    renderPage();
    const rows = screen.getAllByRole("listitem");
    expect(rows.map((row) => row.dataset.sessionId)).toEqual([
      "100",
      "99",
      "98",
      "97",
      "96",
      "95",
      "94",
      "93",
      "92",
      "91",
    ]);
    expect(within(rows[1]).getByText("Ended early")).toBeInTheDocument();
    expect(within(rows[1]).getByText("58%")).toBeInTheDocument();
    expect(within(rows[1]).getByText("23/40")).toBeInTheDocument();
    expect(within(rows[0]).queryByText("Ended early")).toBeNull();
  });

  it("shows what is readable of a session with damaged fields", () => {
    const damaged = summary(5, { finishedAt: NaN, settings: null as never });
    const partial = summary(6, { settings: { mode: "Structured" } as never });
    setState({}, { overview: { ...emptyData().overview, sessions: 2 }, practiceHistory: [damaged, partial] });
    renderPage();
    const [first, second] = screen.getAllByRole("listitem");
    expect(first).toHaveTextContent("Flash80%8/10");
    expect(second).toHaveTextContent(/^Flash\w{3} \d+, \d+:\d\d [AP]M80%8\/10$/);
    expect(document.body).not.toHaveTextContent("undefined");
  });
});

describe("ProgressPage loads", () => {
  it("keeps the previous figures under a failed load and tries again on request", async () => {
    setState(
      { error: "disk I/O error" },
      { overview: { ...emptyData().overview, sessions: 3, answered: 30, streak: 2 } },
    );
    renderPage();
    const card = screen.getByRole("alert");
    expect(card).toHaveTextContent("Unable to load progress");
    expect(card).toHaveTextContent("disk I/O error");
    expect(tile("Answered")).toHaveTextContent("30");
    await userEvent.click(within(card).getByRole("button", { name: "Try again" }));
    expect(store.state.refresh).toHaveBeenCalledTimes(1);
  });

  it("changes the range through the hook without loading itself", async () => {
    setState();
    renderPage();
    expect(screen.getByRole("tab", { name: "30D" })).toHaveAttribute("aria-selected", "true");
    expect(screen.getAllByRole("tab").map((tab) => tab.textContent)).toEqual(["7D", "30D", "All"]);
    await userEvent.click(screen.getByRole("tab", { name: "7D" }));
    expect(store.state.setRange).toHaveBeenCalledWith("7D");
    expect(new Set(vi.mocked(store.state.setRange).mock.calls.flat())).toEqual(new Set(["7D"]));
    expect(store.state.refresh).not.toHaveBeenCalled();
  });
});

describe("ProgressPage delete", () => {
  function withSessions() {
    setState({}, { overview: { ...emptyData().overview, sessions: 2 }, practiceHistory: [summary(7), summary(3)] });
  }

  it("deletes at once, then reloads, without opening the review", async () => {
    withSessions();
    renderPage();
    const [, second] = screen.getAllByRole("listitem");
    await userEvent.click(within(second).getByRole("button", { name: "Delete session" }));
    expect(store.deleteSession).toHaveBeenCalledTimes(1);
    expect(store.deleteSession).toHaveBeenCalledWith(3);
    expect(store.state.refresh).toHaveBeenCalledTimes(1);
    expect(location()).toBe("/progress");
  });

  it("opens the review of a row", async () => {
    withSessions();
    renderPage();
    await userEvent.click(screen.getAllByRole("listitem")[0].querySelector("button")!);
    expect(location()).toBe("/progress/session/7");
    expect(store.deleteSession).not.toHaveBeenCalled();
  });

  it("shows a failed delete until the next one starts, and does not reload", async () => {
    withSessions();
    vi.spyOn(console, "error").mockImplementation(() => {});
    const full = new Error("Storage is full: delete old sessions to make room.");
    store.deleteSession.mockRejectedValueOnce(full);
    renderPage();
    const trash = screen.getAllByRole("button", { name: "Delete session" });
    await userEvent.click(trash[0]);
    const card = screen.getByRole("alert");
    expect(card).toHaveTextContent("Unable to delete session");
    expect(card).toHaveTextContent(full.message);
    expect(console.error).toHaveBeenCalledWith("Session delete error:", full.message, full);
    expect(store.state.refresh).not.toHaveBeenCalled();
    expect(screen.getAllByRole("listitem")).toHaveLength(2);

    let finish!: () => void;
    store.deleteSession.mockReturnValueOnce(new Promise<void>((resolve) => (finish = resolve)));
    await userEvent.click(trash[1]);
    expect(screen.queryByRole("alert")).toBeNull();
    await act(async () => finish());
    expect(store.state.refresh).toHaveBeenCalledTimes(1);
  });
});
