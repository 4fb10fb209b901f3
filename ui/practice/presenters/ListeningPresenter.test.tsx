import { act, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { advance, useFakeClock } from "../testing/fakeClock";
import { ListeningPresenter } from "./ListeningPresenter";
import { FakeSpeech } from "./testing/fakeSpeech";

function renderListening(question: number[], speedMs = 500, speech: FakeSpeech | null = new FakeSpeech()) {
  const onComplete = vi.fn();
  const view = render(
    <ListeningPresenter question={question} speedMs={speedMs} onComplete={onComplete} speech={speech} />,
  );
  return { ...view, onComplete, speech: speech! };
}

const fire = (fn: () => void) => act(fn);

beforeEach(useFakeClock);
afterEach(() => {
  vi.useRealTimers();
});

describe("ListeningPresenter", () => {
  it.each([
    ["no speech synthesis", [3, 4], null],
    ["an empty question", [], new FakeSpeech()],
  ])("completes at once with %s", (_, question, speech) => {
    const { onComplete } = renderListening(question, 500, speech);
    expect(onComplete).toHaveBeenCalledTimes(1);
    expect(speech?.spoken ?? []).toEqual([]);
  });

  it("speaks at 100 ms, pauses after each end and completes 650 ms after the last at Normal", () => {
    const { speech, onComplete } = renderListening([5, -7]);
    expect(speech.cancels).toEqual([0]);
    advance(99);
    expect(speech.spoken).toHaveLength(0);
    advance(1);
    expect(speech.spoken.map((u) => [u.text, u.at])).toEqual([["5", 100]]);
    advance(900);
    fire(() => speech.fireEnd());
    advance(149);
    expect(speech.spoken).toHaveLength(1);
    advance(1);
    expect(speech.spoken.map((u) => [u.text, u.at])).toEqual([
      ["5", 100],
      ["minus 7", 1150],
    ]);
    advance(700);
    fire(() => speech.fireEnd());
    advance(649);
    expect(onComplete).not.toHaveBeenCalled();
    advance(1);
    expect(onComplete).toHaveBeenCalledTimes(1);
  });

  it.each([1000, 800, 500, 300, 100])("at %i ms speaks with the capped rate, pitch 1 and volume 1", (speedMs) => {
    const { speech } = renderListening([12], speedMs);
    advance(100);
    const { text, rate, pitch, volume } = speech.spoken[0];
    expect({ text, rate, pitch, volume }).toEqual({ text: "12", rate: speedMs >= 600 ? 0.85 : 1, pitch: 1, volume: 1 });
  });

  it.each([
    ["an error", (s: FakeSpeech) => s.fireError()],
    ["an end then an error", (s: FakeSpeech) => (s.fireEnd(), s.fireError())],
    ["two ends", (s: FakeSpeech) => (s.fireEnd(), s.fireEnd())],
  ])("takes %s as one finished number", (_, settle) => {
    const { speech } = renderListening([1, 2, 3]);
    advance(100);
    fire(() => settle(speech));
    advance(150);
    expect(speech.spoken.map((u) => u.text)).toEqual(["1", "2"]);
    advance(2000);
    expect(speech.spoken).toHaveLength(2);
  });

  it("cancels at unmount and ignores the cancelled utterance's late events", () => {
    const { speech, onComplete, unmount } = renderListening([1, 2]);
    advance(100);
    fire(() => speech.fireStart());
    unmount();
    expect(speech.cancels.length).toBe(2);
    speech.fireEnd();
    speech.fireStart();
    advance(2000);
    expect(speech.spoken).toHaveLength(1);
    expect(onComplete).not.toHaveBeenCalled();
  });

  it("pulses the indicator while speaking and rests after", () => {
    const { speech } = renderListening([1, 2]);
    const indicator = screen.getByTestId("listening-indicator");
    advance(100);
    fire(() => speech.fireStart());
    expect(indicator).toHaveClass("animate-pulse", "scale-110");
    fire(() => speech.fireEnd());
    expect(indicator).not.toHaveClass("animate-pulse");
    expect(indicator).toHaveClass("scale-100");
    expect(screen.getByText("Listening...")).toBeInTheDocument();
  });

  it("waits for an engine that never ends", () => {
    const { speech, onComplete } = renderListening([1, 2]);
    advance(100);
    advance(30_000);
    expect(speech.spoken).toHaveLength(1);
    expect(onComplete).not.toHaveBeenCalled();
  });

  it("does not restart when the parent re-renders with a new callback", () => {
    const speech = new FakeSpeech(300);
    const question = [1, 2];
    const second = vi.fn();
    const { rerender } = render(
      <ListeningPresenter question={question} speedMs={500} onComplete={vi.fn()} speech={speech} />,
    );
    advance(500);
    rerender(<ListeningPresenter question={question} speedMs={500} onComplete={second} speech={speech} />);
    advance(2000);
    expect(speech.spoken.map((u) => u.text)).toEqual(["1", "2"]);
    expect(second).toHaveBeenCalledTimes(1);
  });
});
