// Benchmark page: offers the store's measuring functions to the benchmark driver, running the
// real store modules in the web engine over the page's own local storage.
import { buildPracticeQuestions } from "../../../practice";
import { DRILL_KINDS, SEEDED_DEFAULT_DRILL } from "../histories";
import { measureCapacity, measureHistory, type HistoryOptions } from "../measure";

declare global {
  interface Window {
    storeBench: {
      history(sessions: number, options: HistoryOptions): ReturnType<typeof measureHistory>;
      capacity(kind: number, count: boolean): ReturnType<typeof measureCapacity>;
    };
  }
}

window.storeBench = {
  history: (sessions, options) =>
    measureHistory(buildPracticeQuestions, SEEDED_DEFAULT_DRILL, sessions, options, window.localStorage),
  capacity: (kind, count) => measureCapacity(buildPracticeQuestions, DRILL_KINDS[kind], count, window.localStorage),
};
