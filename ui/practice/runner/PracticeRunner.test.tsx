import { act, fireEvent, render, screen } from "@testing-library/react";
import { StrictMode, useEffect } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { PracticeSettings, SessionResult } from "../../store";
import { customSettings } from "../../store/testing/store";
import { advance, useFakeClock } from "../testing/fakeClock";
import { PracticeRunner, type PracticeRunnerProps, type ShowingProps } from "./PracticeRunner";

const CUSTOM = customSettings({ speed: "Faster" });

// A presenter stand-in that records its props, mounts and unmounts.
const stub = {
  current: null as ShowingProps | null,
  mounts: 0,
  unmounts: 0,
  shown: [] as number[][],
};

function StubPresenter(props: ShowingProps) {
  useEffect(() => {
    stub.current = props;
  });
  useEffect(() => {
    stub.mounts += 1;
    stub.shown.push(props.question);
    return () => {
      stub.unmounts += 1;
      stub.current = null;
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);
  return <p>presenting</p>;
}

const renderShowing = (props: ShowingProps) => <StubPresenter {...props} />;

function renderRunner(overrides: Partial<PracticeRunnerProps> = {}, strict = false) {
  const onFinish = vi.fn<(result: SessionResult) => unknown>();
  const onExit = vi.fn();
  const props: PracticeRunnerProps = { settings: CUSTOM, onExit, onFinish, renderShowing, ...overrides };
  const element = <PracticeRunner {...props} />;
  const view = render(strict ? <StrictMode>{element}</StrictMode> : element);
  return { ...view, onFinish, onExit, props };
}

const sum = (numbers: number[]) => numbers.reduce((a, b) => a + b, 0);

function finishPresenting() {
  act(() => stub.current!.onComplete());
}

function answer(value: number) {
  fireEvent.change(screen.getByPlaceholderText("?"), { target: { value: String(value) } });
  fireEvent.click(screen.getByRole("button", { name: "Submit" }));
}

// From mount to the first question's presenter, then through `count` answers.
function answerQuestions(answers: ((question: number[]) => number)[]) {
  answers.forEach((pick, i) => {
    if (i === 0) advance(3000);
    else fireEvent.click(screen.getByRole("button", { name: "Next" }));
    const question = stub.current!.question;
    finishPresenting();
    answer(pick(question));
  });
}

const tile = (label: string) => screen.getByText(label).previousElementSibling?.textContent;

beforeEach(() => {
  useFakeClock();
  Object.assign(stub, { current: null, mounts: 0, unmounts: 0, shown: [] });
});
afterEach(() => {
  vi.useRealTimers();
});

describe("PracticeRunner", () => {
  it("counts down 3, 2, 1 and shows the first question at 3000 ms, not before", () => {
    renderRunner();
    const seen = [0, 1000, 1000].map((step) => {
      advance(step);
      return screen.getByTestId("countdown").textContent;
    });
    expect(seen).toEqual(["3", "2", "1"]);
    advance(999);
    expect(stub.mounts).toBe(0);
    advance(1);
    expect(stub.mounts).toBe(1);
    expect(stub.current!.speedMs).toBe(100);
    expect(stub.current!.question).toHaveLength(3);
  });

  it("scores each answer, shows feedback and hands over one result at the end", () => {
    const { onFinish } = renderRunner();
    advance(3000);
    const first = stub.current!.question;
    finishPresenting();
    expect(screen.getByText("Enter your answer")).toBeInTheDocument();
    answer(sum(first));
    expect(screen.getByText("Correct!")).toBeInTheDocument();
    expect(screen.getByText("Score: 1/1")).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "Next" }));
    expect(screen.getByText("Question 2 / 2")).toBeInTheDocument();
    const second = stub.current!.question;
    finishPresenting();
    answer(sum(second) + 1);
    expect(screen.getByText("Incorrect")).toBeInTheDocument();
    expect(screen.getByText(`Your answer: ${sum(second) + 1}`)).toBeInTheDocument();
    expect(screen.getByText(`Answer: ${sum(second)}`)).toBeInTheDocument();
    expect(screen.getByText("Question:").nextElementSibling?.textContent).toBe(second.join(","));
    expect(screen.getByText("Score: 1/2")).toBeInTheDocument();
    advance(2000);
    fireEvent.click(screen.getByRole("button", { name: "Finish" }));
    expect(screen.getByText("50%")).toBeInTheDocument();
    expect(screen.getByText("1 of 2 correct")).toBeInTheDocument();
    expect(screen.queryByText("Practice ended early")).toBeNull();
    expect(screen.queryByRole("button", { name: "End Early" })).toBeNull();
    expect(onFinish).toHaveBeenCalledTimes(1);
    const result = onFinish.mock.calls[0][0];
    expect(Object.keys(result)).toEqual([
      "settings",
      "results",
      "total",
      "startedAt",
      "finishedAt",
      "durationMs",
      "endedEarly",
    ]);
    expect(Object.keys(result.results[0])).toEqual(["question", "userAnswer", "correctAnswer", "correct", "round"]);
    expect(result).toMatchObject({ settings: CUSTOM, total: 2, endedEarly: false });
    expect(result.results).toEqual([
      { question: first, userAnswer: sum(first), correctAnswer: sum(first), correct: true, round: 1 },
      { question: second, userAnswer: sum(second) + 1, correctAnswer: sum(second), correct: false, round: 1 },
    ]);
    expect(result.durationMs).toBe(result.finishedAt - result.startedAt);
    expect(result.durationMs).toBeGreaterThanOrEqual(5000);
    expect(tile("Remaining")).toBe("0");
  });

  it.each([
    {
      phase: "countdown",
      steps: () => advance(500),
      answered: 0,
      check: (r: SessionResult) => {
        expect(r.durationMs).toBeLessThan(3000);
        expect(vi.getTimerCount()).toBe(0);
      },
    },
    {
      phase: "showing",
      steps: () => advance(3000),
      answered: 0,
      check: () => expect([stub.mounts, stub.unmounts]).toEqual([1, 1]),
    },
    {
      phase: "answering",
      steps: () => {
        advance(3000);
        finishPresenting();
      },
      answered: 0,
      check: () => undefined,
    },
    {
      phase: "feedback on the last question",
      steps: () => answerQuestions([sum, sum]),
      answered: 2,
      check: (r: SessionResult) => expect(r.results.map((a) => a.correct)).toEqual([true, true]),
    },
  ])("End Early in $phase ends the run with what was answered", ({ steps, answered, check }) => {
    const { onFinish } = renderRunner();
    steps();
    fireEvent.click(screen.getByRole("button", { name: "End Early" }));
    expect(screen.getByText("Practice ended early")).toBeInTheDocument();
    expect(screen.getByText(`${answered} of ${answered} correct`)).toBeInTheDocument();
    expect([tile("Answered"), tile("Correct"), tile("Missed"), tile("Remaining")]).toEqual(
      [answered, answered, 0, 2 - answered].map(String),
    );
    expect(onFinish).toHaveBeenCalledTimes(1);
    const result = onFinish.mock.calls[0][0];
    expect(result.endedEarly).toBe(true);
    expect(result.results).toHaveLength(answered);
    check(result);
    advance(2000);
    expect(screen.getByText("Practice ended early")).toBeInTheDocument();
  });

  it.each([false, true])("hands over exactly one result per run (strict mode %s)", (strict) => {
    const { onFinish, rerender, props } = renderRunner({}, strict);
    advance(500);
    fireEvent.click(screen.getByRole("button", { name: "End Early" }));
    const again = <PracticeRunner {...props} renderShowing={(p) => renderShowing(p)} />;
    rerender(strict ? <StrictMode>{again}</StrictMode> : again);
    advance(5000);
    expect(onFinish).toHaveBeenCalledTimes(1);
  });

  it.each([
    [
      "throws",
      () => {
        throw new Error("disk on fire");
      },
    ],
    ["rejects", () => Promise.reject(new Error("disk on fire"))],
  ])("keeps the summary when onFinish %s", (_, onFinish) => {
    renderRunner({ onFinish });
    fireEvent.click(screen.getByRole("button", { name: "End Early" }));
    advance(1000);
    expect(screen.getByText("0 of 0 correct")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Practice Again" })).toBeInTheDocument();
  });

  it.each([
    [
      "Structured, a 9-round plan",
      { mode: "Structured", level: "Prefoundation", practiceType: "Listening", numQuestions: 1, speed: "Normal" },
      "Question 1 / 25 · Round 1/9",
    ],
    ["Custom", CUSTOM, "Question 1 / 2"],
  ] as const)("header for %s", (_, settings, heading) => {
    renderRunner({ settings: settings as PracticeSettings });
    expect(screen.getByText(heading)).toBeInTheDocument();
    expect(screen.getByText("Score: 0/0")).toBeInTheDocument();
  });

  it("Practice Again replays the same questions with a result of its own", () => {
    const { onFinish } = renderRunner();
    answerQuestions([sum, sum]);
    fireEvent.click(screen.getByRole("button", { name: "Finish" }));
    const firstRun = stub.shown.slice();
    advance(10_000);
    fireEvent.click(screen.getByRole("button", { name: "Practice Again" }));
    expect(screen.getByTestId("countdown")).toHaveTextContent("3");
    answerQuestions([(q) => sum(q) + 1, sum]);
    fireEvent.click(screen.getByRole("button", { name: "Finish" }));
    expect(stub.shown.slice(2)).toEqual(firstRun);
    expect(onFinish).toHaveBeenCalledTimes(2);
    const [first, second] = onFinish.mock.calls.map((call) => call[0]);
    expect(second.startedAt).toBeGreaterThan(first.finishedAt);
    expect(second.results.map((r) => r.correct)).toEqual([false, true]);
    expect(first.results.map((r) => r.correct)).toEqual([true, true]);
    expect(screen.getByText("1 of 2 correct")).toBeInTheDocument();
  });

  it.each([
    [{ ...CUSTOM, rows: [] }, "Custom practice requires rows"],
    [{ ...CUSTOM, practiceType: "Listening", formula: "Mixed Friends" }, "Unable to generate question"],
  ] as const)("shows a generation failure inline: %o", (settings, message) => {
    const { onExit, onFinish } = renderRunner({ settings: settings as PracticeSettings });
    expect(screen.getByRole("alert")).toHaveTextContent(message);
    expect(screen.queryByText(/^Question /)).toBeNull();
    expect(screen.queryByTestId("countdown")).toBeNull();
    expect(vi.getTimerCount()).toBe(0);
    fireEvent.click(screen.getByRole("button", { name: "Back to Menu" }));
    expect(onExit).toHaveBeenCalledTimes(1);
    expect(onFinish).not.toHaveBeenCalled();
  });

  it("keeps the presenter mounted when the parent re-renders during showing", () => {
    const { rerender, props } = renderRunner();
    advance(3000);
    rerender(<PracticeRunner {...props} renderShowing={(p) => <StubPresenter {...p} />} />);
    expect([stub.mounts, stub.unmounts]).toEqual([1, 0]);
  });

  it("Back to Menu on the summary only calls onExit", () => {
    const { onExit, onFinish } = renderRunner();
    fireEvent.click(screen.getByRole("button", { name: "End Early" }));
    fireEvent.click(screen.getByRole("button", { name: "Back to Menu" }));
    expect(onExit).toHaveBeenCalledTimes(1);
    expect(onFinish).toHaveBeenCalledTimes(1);
    expect(screen.getByText("0 of 0 correct")).toBeInTheDocument();
  });
});
