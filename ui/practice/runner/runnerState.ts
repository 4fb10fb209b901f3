// The drill runner's state and its transitions, as a pure reducer, plus the texts and the
// record derived from it. Timers, generation and handing over the result live in the component.
import type { AnswerResult, PracticeSettings, SessionResult } from "../../store";

export type Phase = "countdown" | "showing" | "answering" | "feedback" | "done";

export const COUNTDOWN_FROM = 3;

export interface RunState {
  // Counts the runs of this runner, so that a replay of question 1 gets a fresh presenter.
  run: number;
  phase: Phase;
  countdown: number;
  index: number;
  results: AnswerResult[];
  endedEarly: boolean;
  startedAt: number;
}

export type RunAction =
  | { type: "tick" }
  | { type: "presented" }
  | { type: "answered"; result: AnswerResult }
  | { type: "next" }
  | { type: "finish" }
  | { type: "endEarly" }
  | { type: "again"; now: number };

export function startRun(now: number, run = 0): RunState {
  return {
    run,
    phase: "countdown",
    countdown: COUNTDOWN_FROM,
    index: 0,
    results: [],
    endedEarly: false,
    startedAt: now,
  };
}

// Each action applies only in the phase it belongs to, so a late or repeated event is inert.
export function runReducer(state: RunState, action: RunAction): RunState {
  switch (action.type) {
    case "tick": {
      if (state.phase !== "countdown") return state;
      const countdown = state.countdown - 1;
      return { ...state, countdown, phase: countdown > 0 ? "countdown" : "showing" };
    }
    case "presented":
      return state.phase === "showing" ? { ...state, phase: "answering" } : state;
    case "answered":
      return state.phase === "answering"
        ? { ...state, phase: "feedback", results: [...state.results, action.result] }
        : state;
    case "next":
      return state.phase === "feedback" ? { ...state, phase: "showing", index: state.index + 1 } : state;
    case "finish":
      return state.phase === "feedback" ? { ...state, phase: "done" } : state;
    case "endEarly":
      return state.phase === "done" ? state : { ...state, phase: "done", endedEarly: true };
    case "again":
      return state.phase === "done" ? startRun(action.now, state.run + 1) : state;
  }
}

export function scoreAnswer(question: number[], userAnswer: number, round: number): AnswerResult {
  const correctAnswer = question.reduce((sum, n) => sum + n, 0);
  return { question, userAnswer, correctAnswer, correct: userAnswer === correctAnswer, round };
}

export function correctCount(results: readonly AnswerResult[]): number {
  return results.filter((result) => result.correct).length;
}

export function questionHeading(
  settings: PracticeSettings,
  index: number,
  total: number,
  round: number,
  lastRound: number,
): string {
  const heading = `Question ${index + 1} / ${total}`;
  return settings.mode === "Structured" ? `${heading} · Round ${round}/${lastRound}` : heading;
}

export function buildSessionResult(
  settings: PracticeSettings,
  state: RunState,
  total: number,
  finishedAt: number,
): SessionResult {
  return {
    settings,
    results: state.results,
    total,
    startedAt: state.startedAt,
    finishedAt,
    durationMs: finishedAt - state.startedAt,
    endedEarly: state.endedEarly,
  };
}
