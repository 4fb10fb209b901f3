// The "/flash" page: Flash drills, each number shown on screen.
import { FlashPresenter } from "../presenters/FlashPresenter";
import { PracticePage } from "./PracticePage";

export function FlashPracticePage() {
  return (
    <PracticePage
      type="Flash"
      heading="Flash Practice"
      line="Practice mental math with visual number recall"
      renderPresenter={({ question, speedMs, onComplete }) => (
        <FlashPresenter numbers={question} speedMs={speedMs} onComplete={onComplete} />
      )}
    />
  );
}
