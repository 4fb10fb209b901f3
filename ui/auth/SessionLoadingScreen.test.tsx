import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { SessionLoadingScreen } from "./SessionLoadingScreen";

const HINT = "Taking too long? Your session may be stale.";

beforeEach(() => {
  vi.useFakeTimers();
});

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

const advance = (ms: number) => act(() => vi.advanceTimersByTime(ms));

describe("SessionLoadingScreen", () => {
  it("shows the hint at 5000 ms, not before", () => {
    render(<SessionLoadingScreen />);
    expect(screen.getByText("Loading your session...")).toBeInTheDocument();
    advance(4999);
    expect(screen.queryByText(HINT)).toBeNull();
    advance(1);
    expect(screen.getByText(HINT)).toBeInTheDocument();
    advance(60_000);
    expect(screen.getByText(HINT)).toBeInTheDocument();
  });

  it("counts from the first showing across re-renders", () => {
    const view = render(<SessionLoadingScreen />);
    advance(2000);
    view.rerender(<SessionLoadingScreen />);
    advance(3000);
    expect(screen.getByText(HINT)).toBeInTheDocument();
  });

  it("counts from zero after a remount", () => {
    const view = render(<SessionLoadingScreen />);
    advance(3000);
    view.unmount();
    render(<SessionLoadingScreen />);
    advance(4999);
    expect(screen.queryByText(HINT)).toBeNull();
    advance(1);
    expect(screen.getByText(HINT)).toBeInTheDocument();
  });

  it("reloads the page from the hint", () => {
    const reload = vi.fn();
    vi.stubGlobal("location", { ...window.location, reload });
    render(<SessionLoadingScreen />);
    advance(5000);
    fireEvent.click(screen.getByRole("button", { name: "Reload App" }));
    expect(reload).toHaveBeenCalledTimes(1);
  });
});
