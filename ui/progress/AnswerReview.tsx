// Every submitted answer of a session in question order: its numbers, the answer given and
// the correct one.
import { CircleCheck, CircleX } from "lucide-react";
import type { SavedAnswer } from "../store";
import { formatNumber, formatQuestion } from "./format";

export function AnswerReview({ answers }: { answers: SavedAnswer[] }) {
  if (answers.length === 0) {
    return <p className="py-6 text-center text-muted-foreground">No answers submitted.</p>;
  }
  return (
    <ol className="space-y-3">
      {answers.map((answer) => (
        <li key={answer.id} className="rounded-lg border p-3" data-question-index={answer.questionIndex}>
          <div className="flex items-center justify-between">
            <span className="text-sm text-muted-foreground">{`Question ${answer.questionIndex + 1}`}</span>
            <AnswerPill correct={answer.correct} />
          </div>
          <p className="mt-2 font-mono text-sm">{formatQuestion(answer.question)}</p>
          <div className="mt-2 grid grid-cols-2 gap-2">
            <AnswerFigure label="Your answer" value={answer.userAnswer} />
            <AnswerFigure label="Answer" value={answer.correctAnswer} />
          </div>
        </li>
      ))}
    </ol>
  );
}

function AnswerPill({ correct }: { correct: boolean }) {
  return correct ? (
    <span className="inline-flex items-center gap-1 rounded-full bg-emerald-100 px-2 py-0.5 text-xs font-medium text-emerald-700">
      <CircleCheck className="h-3.5 w-3.5" aria-hidden="true" />
      Correct
    </span>
  ) : (
    <span className="inline-flex items-center gap-1 rounded-full bg-red-100 px-2 py-0.5 text-xs font-medium text-red-700">
      <CircleX className="h-3.5 w-3.5" aria-hidden="true" />
      Missed
    </span>
  );
}

function AnswerFigure({ label, value }: { label: string; value: number }) {
  return (
    <div className="rounded-md bg-muted p-2">
      <p className="text-xs text-muted-foreground">{label}</p>
      <p className="text-lg font-bold">{formatNumber(value)}</p>
    </div>
  );
}
