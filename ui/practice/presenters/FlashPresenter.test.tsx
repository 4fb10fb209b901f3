import { render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { advance, useFakeClock } from "../testing/fakeClock";
import { FlashPresenter } from "./FlashPresenter";

const shown = () => screen.getByTestId("flash-number").textContent;

beforeEach(useFakeClock);
afterEach(() => {
  vi.useRealTimers();
});

describe("FlashPresenter", () => {
  it.each([1000, 800, 500, 300, 100])("at %i ms shows each number for its time, then a blank", (speedMs) => {
    const period = speedMs + 500;
    const onComplete = vi.fn();
    render(<FlashPresenter numbers={[3, 8, 5]} speedMs={speedMs} onComplete={onComplete} />);
    const timeline: [number, string][] = [
      [0, "3"],
      [speedMs - 1, "3"],
      [speedMs, ""],
      [period - 1, ""],
      [period, "8"],
      [period + speedMs - 1, "8"],
      [period + speedMs, ""],
      [2 * period, "5"],
      [2 * period + speedMs, ""],
    ];
    let now = 0;
    for (const [at, text] of timeline) {
      advance(at - now);
      now = at;
      expect(shown(), `at ${at} ms`).toBe(text);
    }
    advance(3 * period - 1 - now);
    expect(onComplete).not.toHaveBeenCalled();
    advance(1);
    expect(onComplete).toHaveBeenCalledTimes(1);
    expect(vi.getTimerCount()).toBe(0);
  });

  it("flashes two equal numbers in a row twice, with a blank between", () => {
    render(<FlashPresenter numbers={[4, 4]} speedMs={100} onComplete={() => {}} />);
    const texts = [0, 100, 600, 700].map((at, i, all) => {
      advance(at - (all[i - 1] ?? 0));
      return shown();
    });
    expect(texts).toEqual(["4", "", "4", ""]);
  });

  it.each([
    [[], ""],
    [[-7], "-7"],
  ])("edge %j shows %j", (numbers, text) => {
    const onComplete = vi.fn();
    render(<FlashPresenter numbers={numbers} speedMs={100} onComplete={onComplete} />);
    expect(shown()).toBe(text);
    expect(onComplete).toHaveBeenCalledTimes(numbers.length === 0 ? 1 : 0);
  });

  it("stops for good when unmounted midway", () => {
    const onComplete = vi.fn();
    const { unmount } = render(<FlashPresenter numbers={[1, 2, 3]} speedMs={300} onComplete={onComplete} />);
    advance(900);
    unmount();
    expect(vi.getTimerCount()).toBe(0);
    advance(3000);
    expect(onComplete).not.toHaveBeenCalled();
  });

  it("keeps its schedule when the parent re-renders with a new callback", () => {
    const first = vi.fn();
    const second = vi.fn();
    const numbers = [1, 2, 3];
    const { rerender } = render(<FlashPresenter numbers={numbers} speedMs={500} onComplete={first} />);
    advance(1010);
    expect(shown()).toBe("2");
    rerender(<FlashPresenter numbers={numbers} speedMs={500} onComplete={second} />);
    expect(shown()).toBe("2");
    advance(1990 - 1);
    expect(second).not.toHaveBeenCalled();
    advance(1);
    expect([first.mock.calls.length, second.mock.calls.length]).toEqual([0, 1]);
  });
});
