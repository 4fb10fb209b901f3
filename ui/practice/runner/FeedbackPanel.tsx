// Feedback after one answer: right or wrong, both answers, and the question's numbers.
import type { AnswerResult } from "../../store";
import { Button } from "../../kit";

export interface FeedbackPanelProps {
  result: AnswerResult;
  moreToCome: boolean;
  onContinue: () => void;
}

export function FeedbackPanel({ result, moreToCome, onContinue }: FeedbackPanelProps) {
  const tint = result.correct ? "bg-emerald-50" : "bg-red-50";
  return (
    <div className={`flex w-full max-w-md flex-col items-center gap-3 rounded-xl p-6 ${tint}`}>
      <p className={`text-4xl font-bold ${result.correct ? "text-emerald-600" : "text-red-600"}`}>
        {result.correct ? "Correct!" : "Incorrect"}
      </p>
      <p>Your answer: {result.userAnswer}</p>
      {result.correct ? null : <p className="font-semibold">Answer: {result.correctAnswer}</p>}
      <div className="max-h-32 w-full overflow-y-auto rounded-md border bg-white p-3 text-sm">
        <p className="font-medium">Question:</p>
        <p className="flex flex-wrap gap-x-2 tabular-nums">
          {result.question.map((n, i) => (
            <span key={i}>
              {String(n)}
              {i < result.question.length - 1 ? "," : ""}
            </span>
          ))}
        </p>
      </div>
      <Button size="lg" onClick={onContinue}>
        {moreToCome ? "Next" : "Finish"}
      </Button>
    </div>
  );
}
