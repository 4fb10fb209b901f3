// Progress figures for one component, reloaded on mount, on a change of range and on refresh.
// Only the latest request may set the state, so a slow older load never overwrites a newer range.
import { useCallback, useEffect, useRef, useState } from "react";
import { consoleLogger } from "../host/consoleLog";
import { EMPTY_PROGRESS, loadProgress } from "./progress";
import type { ProgressData, ProgressRange, ProgressState } from "./types";

type Loader = (range: ProgressRange) => Promise<ProgressData>;

interface LoadState {
  data: ProgressData;
  loaded: boolean;
  loading: boolean;
  error: string | null;
}

// The progress lines carry no prefix.
const log = consoleLogger();

const failureMessage = (error: unknown) =>
  error instanceof Error && error.message ? error.message : "Failed to load progress";

// `load` must be stable across renders; it exists so tests can control the order of completion.
export function useProgress(initialRange: ProgressRange = "30D", load: Loader = loadProgress): ProgressState {
  const [range, setRange] = useState<ProgressRange>(initialRange);
  const [state, setState] = useState<LoadState>({ data: EMPTY_PROGRESS, loaded: false, loading: false, error: null });
  const latestRequest = useRef(0);
  const mounted = useRef(false);

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  const refresh = useCallback(async () => {
    const request = ++latestRequest.current;
    const isLatest = () => mounted.current && request === latestRequest.current;
    setState((s) => ({ ...s, loading: true, error: null }));
    try {
      const data = await load(range);
      if (isLatest()) setState((s) => ({ ...s, data, loaded: true, loading: false }));
    } catch (error) {
      const message = failureMessage(error);
      log.error("Progress load error:", message, error);
      if (isLatest()) setState((s) => ({ ...s, error: message, loading: false }));
    }
  }, [range, load]);

  useEffect(() => {
    // Loading from the database is what this effect synchronises; `loading` must show at once.
    // eslint-disable-next-line react-hooks/set-state-in-effect
    void refresh();
  }, [refresh]);

  return { ...state, range, setRange, refresh };
}
