// Runs one drill: countdown, each question through the page's presenter, the answer, feedback,
// and a summary. Hands one SessionResult per run to onFinish; "Practice Again" replays the same
// questions. A drill whose questions cannot be made shows the reason instead.
import { Fragment, useEffect, useReducer, useRef, useState, type ReactNode } from "react";
import { Button } from "../../kit";
import type { PracticeSettings, SessionResult } from "../../store";
import { buildPracticeQuestions, type PracticeQuestions } from "../generator";
import { speedMsFor } from "../options";
import { AnswerInput } from "./AnswerInput";
import { FeedbackPanel } from "./FeedbackPanel";
import { GenerationError } from "./GenerationError";
import { RunSummary } from "./RunSummary";
import { buildSessionResult, correctCount, questionHeading, runReducer, scoreAnswer, startRun } from "./runnerState";

export interface ShowingProps {
  question: number[];
  speedMs: number;
  onComplete: () => void;
}

export interface PracticeRunnerProps {
  settings: PracticeSettings;
  onExit: () => void;
  onFinish?: (result: SessionResult) => unknown;
  renderShowing: (props: ShowingProps) => ReactNode;
}

type Generated = { ok: true; drill: PracticeQuestions } | { ok: false; message: string };

function generate(settings: PracticeSettings): Generated {
  try {
    return { ok: true, drill: buildPracticeQuestions(settings) };
  } catch (error) {
    return { ok: false, message: error instanceof Error ? error.message : String(error) };
  }
}

// The finish callback belongs to the page; whatever it throws or rejects with stays there.
function handOver(onFinish: PracticeRunnerProps["onFinish"], result: SessionResult) {
  try {
    Promise.resolve(onFinish?.(result)).catch(() => undefined);
  } catch {
    // A throwing callback leaves the summary as it is.
  }
}

export function PracticeRunner(props: PracticeRunnerProps) {
  const [generated] = useState(() => generate(props.settings));
  if (!generated.ok) return <GenerationError message={generated.message} onExit={props.onExit} />;
  return <Drill {...props} drill={generated.drill} />;
}

function Drill({
  settings,
  onExit,
  onFinish,
  renderShowing,
  drill,
}: PracticeRunnerProps & { drill: PracticeQuestions }) {
  const { questions, rounds } = drill;
  const [state, dispatch] = useReducer(runReducer, undefined, () => startRun(Date.now()));
  const finished = useRef(false);
  const onFinishRef = useRef(onFinish);
  useEffect(() => {
    onFinishRef.current = onFinish;
  });

  useEffect(() => {
    if (state.phase !== "countdown") return;
    const timer = setTimeout(() => dispatch({ type: "tick" }), 1000);
    return () => clearTimeout(timer);
  }, [state.phase, state.countdown, state.run]);

  useEffect(() => {
    if (state.phase !== "done" || finished.current) return;
    finished.current = true;
    handOver(onFinishRef.current, buildSessionResult(settings, state, questions.length, Date.now()));
  }, [settings, state, questions.length]);

  const total = questions.length;
  const question = questions[state.index];
  const round = rounds[state.index] ?? 1;
  const score = correctCount(state.results);
  const moreToCome = state.index + 1 < total;
  const again = () => {
    finished.current = false;
    dispatch({ type: "again", now: Date.now() });
  };

  if (state.phase === "done") {
    return (
      <RunnerFrame>
        <RunSummary
          score={score}
          answered={state.results.length}
          total={total}
          endedEarly={state.endedEarly}
          onExit={onExit}
          onAgain={again}
        />
      </RunnerFrame>
    );
  }

  return (
    <RunnerFrame
      header={
        <div className="flex items-center justify-between border-b pb-3">
          <div>
            <p className="font-medium">{questionHeading(settings, state.index, total, round, rounds.at(-1) ?? 1)}</p>
            <p className="text-sm text-muted-foreground">
              Score: {score}/{state.results.length}
            </p>
          </div>
          <Button variant="outline" size="sm" onClick={() => dispatch({ type: "endEarly" })}>
            End Early
          </Button>
        </div>
      }
    >
      {state.phase === "countdown" ? (
        <p data-testid="countdown" className="animate-bounce text-8xl font-bold text-primary">
          {state.countdown}
        </p>
      ) : null}
      {state.phase === "showing" ? (
        <Fragment key={`${state.run}-${state.index}`}>
          {renderShowing({
            question,
            speedMs: speedMsFor(settings.speed),
            onComplete: () => dispatch({ type: "presented" }),
          })}
        </Fragment>
      ) : null}
      {state.phase === "answering" ? (
        <div key={`${state.run}-${state.index}`} className="flex flex-col items-center gap-4">
          <p className="text-lg text-muted-foreground">Enter your answer</p>
          <AnswerInput
            onSubmit={(answer) => dispatch({ type: "answered", result: scoreAnswer(question, answer, round) })}
          />
        </div>
      ) : null}
      {state.phase === "feedback" ? (
        <FeedbackPanel
          result={state.results[state.results.length - 1]}
          moreToCome={moreToCome}
          onContinue={() => dispatch({ type: moreToCome ? "next" : "finish" })}
        />
      ) : null}
    </RunnerFrame>
  );
}

function RunnerFrame({ header, children }: { header?: ReactNode; children: ReactNode }) {
  return (
    <div className="flex h-[calc(100vh-7rem)] min-h-[500px] flex-col">
      {header}
      <div className="flex flex-1 items-center justify-center">{children}</div>
    </div>
  );
}
