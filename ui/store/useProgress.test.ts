// The progress hook over the real database; one deferred loader controls the order in which
// overlapping loads finish.
import { act, renderHook, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { EMPTY_PROGRESS } from "./progress";
import { deleteSession, saveSession } from "./sessions";
import { freshStore, makeAnswers, makeSession, SLOW_MACHINE } from "./testing/store";
import type { ProgressData, ProgressRange } from "./types";
import { useProgress } from "./useProgress";

beforeEach(() => {
  freshStore();
});

afterEach(() => vi.restoreAllMocks());

const dataWith = (sessions: number): ProgressData => ({
  ...EMPTY_PROGRESS,
  overview: { ...EMPTY_PROGRESS.overview, sessions },
});

function deferredLoader() {
  const pending: { range: ProgressRange; resolve: (d: ProgressData) => void; reject: (e: unknown) => void }[] = [];
  const load = vi.fn(
    (range: ProgressRange) => new Promise<ProgressData>((resolve, reject) => pending.push({ range, resolve, reject })),
  );
  return { load, pending };
}

describe("useProgress over the real database", () => {
  it("loads on mount and shows a delete after refresh", async () => {
    const saved = await saveSession(makeSession({ finishedAt: Date.now() - 60_000, results: makeAnswers(3) }));
    const { result } = renderHook(() => useProgress());
    expect(result.current).toMatchObject({ range: "30D", loading: true, loaded: false, error: null });
    await waitFor(() => expect(result.current.loading).toBe(false), SLOW_MACHINE);
    expect(result.current).toMatchObject({ loaded: true, error: null });
    expect(result.current.data.overview.sessions).toBe(1);

    await deleteSession(saved.id);
    await act(() => result.current.refresh());
    expect(result.current.data.overview.sessions).toBe(0);
  });
});

describe("failures", () => {
  it.each([
    ["an Error without a message", new Error("")],
    ["a non-Error", "boom"],
  ])("%s gives the fallback text and is logged", async (_name, failure) => {
    const errors = vi.spyOn(console, "error").mockImplementation(() => {});
    const load = vi.fn(() => Promise.reject(failure));
    const { result } = renderHook(() => useProgress("7D", load));
    await waitFor(() => expect(result.current.error).toBe("Failed to load progress"), SLOW_MACHINE);
    expect(result.current).toMatchObject({ loading: false, loaded: false });
    expect(errors).toHaveBeenCalledWith("Progress load error:", "Failed to load progress", failure);
  });

  it("after a success: loaded and data stay, error is set, the next success clears it", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    const { load, pending } = deferredLoader();
    const { result } = renderHook(() => useProgress("30D", load));
    await act(async () => pending[0].resolve(dataWith(4)));
    await act(async () => void result.current.refresh());
    await act(async () => pending[1].reject(new Error("disk gone")));
    expect(result.current).toMatchObject({ loaded: true, error: "disk gone", loading: false });
    expect(result.current.data.overview.sessions).toBe(4);

    await act(async () => void result.current.refresh());
    expect(result.current).toMatchObject({ error: null, loading: true });
    await act(async () => pending[2].resolve(dataWith(5)));
    expect(result.current).toMatchObject({ error: null, loading: false });
    expect(result.current.data.overview.sessions).toBe(5);
  });
});

describe("overlapping loads", () => {
  it("a range change during a load: the latest request wins, loading ends only with it", async () => {
    const { load, pending } = deferredLoader();
    const { result } = renderHook(() => useProgress("30D", load));
    await act(async () => result.current.setRange("7D"));
    await waitFor(() => expect(pending).toHaveLength(2), SLOW_MACHINE);
    expect(pending.map((p) => p.range)).toEqual(["30D", "7D"]);

    await act(async () => pending[1].resolve(dataWith(7)));
    expect(result.current).toMatchObject({ range: "7D", loading: false });
    await act(async () => pending[0].resolve(dataWith(30)));
    expect(result.current.data.overview.sessions).toBe(7);
  });

  it("the older load finishing first does not end loading", async () => {
    const { load, pending } = deferredLoader();
    const { result } = renderHook(() => useProgress("30D", load));
    await act(async () => result.current.setRange("7D"));
    await waitFor(() => expect(pending).toHaveLength(2), SLOW_MACHINE);
    await act(async () => pending[0].resolve(dataWith(30)));
    expect(result.current.loading).toBe(true);
    expect(result.current.data.overview.sessions).toBe(0);
    await act(async () => pending[1].resolve(dataWith(7)));
    expect(result.current).toMatchObject({ loading: false, loaded: true });
    expect(result.current.data.overview.sessions).toBe(7);
  });
});
