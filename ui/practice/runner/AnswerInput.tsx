// The answer box: an uncontrolled number field (so a lone "-" can be typed on the way to a
// negative answer) that submits its leading integer on Enter or "Submit". The form does not
// validate: the field's default step of 1 would refuse "12.7", which scores as 12, and what is
// not an answer is already refused by parseAnswer.
import { useRef, type FormEvent } from "react";
import { Button } from "../../kit";
import { parseAnswer } from "./parseAnswer";

export interface AnswerInputProps {
  onSubmit: (answer: number) => void;
}

export function AnswerInput({ onSubmit }: AnswerInputProps) {
  const field = useRef<HTMLInputElement>(null);
  const submit = (event: FormEvent) => {
    event.preventDefault();
    const input = field.current;
    const answer = input ? parseAnswer(input.value) : null;
    if (input === null || answer === null) return;
    input.value = "";
    onSubmit(answer);
  };
  return (
    <form onSubmit={submit} noValidate className="flex flex-col items-center gap-4">
      <input
        ref={field}
        type="number"
        placeholder="?"
        aria-label="Your answer"
        autoFocus
        className="w-40 rounded-md border border-input bg-background px-3 py-2 text-center text-3xl font-bold focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring"
      />
      <Button type="submit" size="lg">
        Submit
      </Button>
    </form>
  );
}
