// The end of a run: accuracy, the four counts and the two ways on.
import { Button, ResultTile } from "../../kit";
import { percentOf } from "../../store";

export interface RunSummaryProps {
  score: number;
  answered: number;
  total: number;
  endedEarly: boolean;
  onExit: () => void;
  onAgain: () => void;
}

export function RunSummary({ score, answered, total, endedEarly, onExit, onAgain }: RunSummaryProps) {
  return (
    <div className="flex flex-col items-center gap-4 text-center">
      <p className="text-4xl font-bold">{percentOf(score, answered)}%</p>
      <p>
        {score} of {answered} correct
      </p>
      {endedEarly ? <p className="text-amber-600">Practice ended early</p> : null}
      <div className="grid w-full max-w-xs grid-cols-2 gap-3">
        <ResultTile label="Answered" value={answered} />
        <ResultTile label="Correct" value={score} />
        <ResultTile label="Missed" value={answered - score} />
        <ResultTile label="Remaining" value={total - answered} />
      </div>
      <div className="flex gap-3">
        <Button variant="outline" onClick={onExit}>
          Back to Menu
        </Button>
        <Button onClick={onAgain}>Practice Again</Button>
      </div>
    </div>
  );
}
