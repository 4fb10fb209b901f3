// Shown in place of a drill whose questions could not be made: the reason and a way back.
import { Button } from "../../kit";

export interface GenerationErrorProps {
  message: string;
  onExit: () => void;
}

export function GenerationError({ message, onExit }: GenerationErrorProps) {
  return (
    <div role="alert" className="flex min-h-[300px] flex-col items-center justify-center gap-4 text-center">
      <p className="text-lg font-semibold text-red-600">{message}</p>
      <Button variant="outline" onClick={onExit}>
        Back to Menu
      </Button>
    </div>
  );
}
