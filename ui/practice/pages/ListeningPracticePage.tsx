// The "/listening" page: Listening drills, each number spoken.
import { ListeningPresenter } from "../presenters/ListeningPresenter";
import { PracticePage } from "./PracticePage";

export function ListeningPracticePage() {
  return (
    <PracticePage
      type="Listening"
      heading="Listening Practice"
      line="Practice mental math through audio listening"
      renderPresenter={({ question, speedMs, onComplete }) => (
        <ListeningPresenter question={question} speedMs={speedMs} onComplete={onComplete} />
      )}
    />
  );
}
