// Bench page: mounts the practice engine's Flash presenter alone, so that the benchmark can
// time its flashes in the web engine; also offers the chained-timer form as a baseline.
import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { FlashPresenter } from "../../../../ui/practice/presenters/FlashPresenter";

declare global {
  interface Window {
    startFlash(speedMs: number, numbers: number[], done: (at: number) => void): void;
    startChained(speedMs: number, numbers: number[], done: (at: number) => void): void;
    startBusyThread(): void;
  }
}

const root = createRoot(document.getElementById("presenter")!);
let run = 0;

// As in a drill, the answer box replaces the presenter when it completes.
window.startFlash = (speedMs, numbers, done) => {
  run += 1;
  const complete = () => {
    root.render(<p data-testid="answer-box">?</p>);
    done(performance.now());
  };
  root.render(
    <StrictMode>
      <FlashPresenter key={run} numbers={numbers} speedMs={speedMs} onComplete={complete} />
    </StrictMode>,
  );
};

// The literal chained form: show, setTimeout(speed) to blank, setTimeout(500) to the next.
window.startChained = (speedMs, numbers, done) => {
  const element = document.getElementById("baseline")!;
  const show = (index: number) => {
    element.textContent = String(numbers[index]);
    setTimeout(() => {
      element.textContent = "";
      setTimeout(() => {
        if (index + 1 < numbers.length) show(index + 1);
        else {
          element.textContent = "?";
          done(performance.now());
        }
      }, 500);
    }, speedMs);
  };
  show(0);
};

// 12 ms of work every 37 ms: a busy main thread.
window.startBusyThread = () => {
  setInterval(() => {
    const until = performance.now() + 12;
    while (performance.now() < until);
  }, 37);
};
