import { act, fireEvent, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { saveSession, useSettings, type SavedSession, type SessionResult } from "../../store";
import { customSettings } from "../../store/testing/store";
import { advance, useFakeClock } from "../testing/fakeClock";
import { renderUnderSettings } from "../testing/settingsStore";
import { FlashPracticePage } from "./FlashPracticePage";
import { ListeningPracticePage } from "./ListeningPracticePage";

vi.mock("../../store", async (importOriginal) => ({
  ...(await importOriginal<typeof import("../../store")>()),
  saveSession: vi.fn(),
}));

const save = vi.mocked(saveSession);

// A save the test settles by hand.
function pendingSave() {
  let resolve!: (value: SavedSession) => void;
  let reject!: (error: Error) => void;
  save.mockImplementationOnce(
    () =>
      new Promise<SavedSession>((res, rej) => {
        resolve = res;
        reject = rej;
      }),
  );
  return {
    resolve: async () => act(async () => resolve({} as SavedSession)),
    reject: async (message: string) => act(async () => reject(new Error(message))),
  };
}

function ReloadButton() {
  const { reloadSettings } = useSettings();
  return <button onClick={() => void reloadSettings()}>reload settings</button>;
}

const field = (label: string) => within(screen.getByRole("group", { name: label }));

async function openFlashPage(extra: React.ReactNode = null) {
  const view = await renderUnderSettings(
    <>
      <FlashPracticePage />
      {extra}
    </>,
  );
  await screen.findByRole("button", { name: "Start Flash Practice" });
  return view;
}

// Custom Flash: 1 digit, rows [3], "Faster", 2 questions, chosen with real timers.
async function chooseSmallDrill() {
  const user = userEvent.setup();
  await user.click(screen.getByRole("tab", { name: "Custom" }));
  await user.click(field("Digits").getByRole("button", { name: "1" }));
  await user.click(field("Speed").getByRole("button", { name: "Faster" }));
  await user.click(field("Questions").getByRole("button", { name: "2" }));
}

function start() {
  fireEvent.click(screen.getByRole("button", { name: "Start Flash Practice" }));
}

// Reads the three flashed numbers of the question being shown and answers with their sum
// plus `offset`; the countdown or Next has already run.
function answerShownQuestion(offset: number): number[] {
  const numbers = [0, 600, 600].map((step) => {
    advance(step);
    return Number(screen.getByTestId("flash-number").textContent);
  });
  advance(600);
  fireEvent.change(screen.getByPlaceholderText("?"), {
    target: { value: String(numbers.reduce((a, b) => a + b, 0) + offset) },
  });
  fireEvent.click(screen.getByRole("button", { name: "Submit" }));
  return numbers;
}

function runDrill(offsets: number[]): number[][] {
  advance(3000);
  return offsets.map((offset, i) => {
    if (i > 0) fireEvent.click(screen.getByRole("button", { name: "Next" }));
    const numbers = answerShownQuestion(offset);
    if (i === offsets.length - 1) fireEvent.click(screen.getByRole("button", { name: "Finish" }));
    return numbers;
  });
}

const savedResults = () => save.mock.calls.map((call) => call[0] as SessionResult);

beforeEach(() => {
  save.mockReset();
  save.mockResolvedValue({} as SavedSession);
});
afterEach(() => {
  vi.useRealTimers();
});

describe("practice pages", () => {
  it("saves a finished drill once and keeps the summary until Back to Menu", async () => {
    await openFlashPage();
    expect(screen.getByRole("heading", { name: "Flash Practice" })).toBeInTheDocument();
    expect(screen.getByText("Practice mental math with visual number recall")).toBeInTheDocument();
    await chooseSmallDrill();
    useFakeClock();
    start();
    expect(screen.queryByRole("heading", { name: "Flash Practice" })).toBeNull();
    const numbers = runDrill([0, 1]);
    await act(async () => {});
    advance(2000);
    expect(screen.getByText("50%")).toBeInTheDocument();
    expect(screen.getByText("1 of 2 correct")).toBeInTheDocument();
    expect(save).toHaveBeenCalledTimes(1);
    const [result] = savedResults();
    expect(result.results.map((r) => r.question)).toEqual(numbers);
    expect(result.settings).toEqual(customSettings({ speed: "Faster" }));
    fireEvent.click(screen.getByRole("button", { name: "Back to Menu" }));
    expect(screen.getByRole("tab", { name: "Structured" })).toHaveAttribute("aria-selected", "true");
    expect(field("Questions").getByRole("button", { pressed: true })).toHaveTextContent("5");
  });

  it("Practice Again replays the drill and saves each run on its own", async () => {
    await openFlashPage();
    await chooseSmallDrill();
    useFakeClock();
    start();
    const first = runDrill([0, 0]);
    await act(async () => {});
    fireEvent.click(screen.getByRole("button", { name: "Practice Again" }));
    const second = runDrill([1, 1]);
    await act(async () => {});
    expect(second).toEqual(first);
    expect(savedResults().map((r) => r.results.filter((a) => a.correct).length)).toEqual([2, 0]);
    expect(screen.getByText("0 of 2 correct")).toBeInTheDocument();
  });

  it("shows a failed save beside the summary and on the form until the next Start", async () => {
    save.mockRejectedValueOnce(new Error("the storage is full"));
    await openFlashPage();
    await chooseSmallDrill();
    useFakeClock();
    start();
    advance(500);
    fireEvent.click(screen.getByRole("button", { name: "End Early" }));
    await act(async () => {});
    const message = "This session could not be saved: the storage is full";
    expect(screen.getByRole("alert")).toHaveTextContent(message);
    expect(screen.getByText("0 of 0 correct")).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "Back to Menu" }));
    expect(screen.getByRole("alert")).toHaveTextContent(message);
    start();
    expect(screen.queryByRole("alert")).toBeNull();
    expect(screen.getByTestId("countdown")).toHaveTextContent("3");
  });

  it.each([
    ["resolves", (p: ReturnType<typeof pendingSave>) => p.resolve(), null],
    ["rejects", (p: ReturnType<typeof pendingSave>) => p.reject("late"), "This session could not be saved: late"],
  ])("leaves a newer drill alone when an older save %s", async (_, settle, message) => {
    const pending = pendingSave();
    await openFlashPage();
    await chooseSmallDrill();
    useFakeClock();
    start();
    fireEvent.click(screen.getByRole("button", { name: "End Early" }));
    fireEvent.click(screen.getByRole("button", { name: "Back to Menu" }));
    start();
    advance(1000);
    await settle(pending);
    expect(screen.getByTestId("countdown")).toHaveTextContent("2");
    advance(1000);
    expect(screen.getByTestId("countdown")).toHaveTextContent("1");
    if (message) expect(screen.getByRole("alert")).toHaveTextContent(message);
    else expect(screen.queryByRole("alert")).toBeNull();
  });

  it("stores nothing when the page is left mid-drill", async () => {
    const { unmount } = await openFlashPage();
    await chooseSmallDrill();
    useFakeClock();
    start();
    advance(3050);
    expect(screen.getByTestId("flash-number")).not.toBeEmptyDOMElement();
    unmount();
    advance(5000);
    expect(save).not.toHaveBeenCalled();
  });

  it("holds the form back until the settings first load, and keeps it through a reload", async () => {
    await renderUnderSettings(
      <>
        <FlashPracticePage />
        <ReloadButton />
      </>,
    );
    expect(screen.getByRole("heading", { name: "Flash Practice" })).toBeInTheDocument();
    expect(screen.getByTestId("setup-placeholder")).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Start Flash Practice" })).toBeNull();
    await screen.findByRole("button", { name: "Start Flash Practice" });
    expect(field("Questions").getByRole("button", { pressed: true })).toHaveTextContent("5");
    const user = userEvent.setup();
    await user.click(field("Level").getByRole("button", { name: "Construction" }));
    await user.click(screen.getByRole("button", { name: "reload settings" }));
    await waitFor(() =>
      expect(field("Level").getByRole("button", { pressed: true })).toHaveTextContent("Construction"),
    );
    expect(screen.queryByTestId("setup-placeholder")).toBeNull();
  });

  it("Listening without speech synthesis goes from the countdown straight to the answer box", async () => {
    await renderUnderSettings(<ListeningPracticePage />);
    expect(screen.getByRole("heading", { name: "Listening Practice" })).toBeInTheDocument();
    expect(screen.getByText("Practice mental math through audio listening")).toBeInTheDocument();
    const startButton = await screen.findByRole("button", { name: "Start Listening Practice" });
    useFakeClock();
    fireEvent.click(startButton);
    expect(screen.getByText(/^Question 1 \/ \d+ · Round 1\/9$/)).toBeInTheDocument();
    advance(3000);
    expect(screen.getByText("Enter your answer")).toBeInTheDocument();
  });
});
