// Fake timers for the practice tests, listing every clock the presenters read, so that a
// change of the test runner's defaults cannot leave performance.now() real.
import { act } from "@testing-library/react";
import { vi } from "vitest";

export function useFakeClock(): void {
  vi.useFakeTimers({
    toFake: [
      "setTimeout",
      "clearTimeout",
      "setInterval",
      "clearInterval",
      "Date",
      "performance",
      "requestAnimationFrame",
      "cancelAnimationFrame",
    ],
  });
}

// Moves the clock one millisecond at a time, letting React render and run its effects in
// between, so that timers armed by an effect are armed when they would be in a browser.
export function advance(ms: number): void {
  for (let i = 0; i < ms; i += 1) {
    act(() => {
      vi.advanceTimersByTime(1);
    });
  }
}
