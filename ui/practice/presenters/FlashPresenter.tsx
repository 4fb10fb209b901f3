// Shows a question's numbers one at a time, each for speedMs and then a blank, scheduled
// against one start time so that the k-th number comes at (k - 1)(speedMs + gap) without drift.
import { useEffect, useLayoutEffect, useRef, useState } from "react";
import { flushSync } from "react-dom";
import { flashDelayMs, flashStep } from "./timing";

export interface FlashPresenterProps {
  numbers: readonly number[];
  speedMs: number;
  onComplete: () => void;
}

export function FlashPresenter({ numbers, speedMs, onComplete }: FlashPresenterProps) {
  const [position, setPosition] = useState(0);
  const [visible, setVisible] = useState(true);
  // Read through a ref: a parent re-render with a new callback must not restart the flashes.
  const onCompleteRef = useRef(onComplete);
  useEffect(() => {
    onCompleteRef.current = onComplete;
  });

  // A layout effect takes t0 when the first number is committed, before it is painted; a
  // passive effect would start the clock a frame late and show the first number longer.
  useLayoutEffect(() => {
    if (numbers.length === 0) {
      onCompleteRef.current();
      return;
    }
    const t0 = performance.now();
    let timer: ReturnType<typeof setTimeout> | undefined;
    const schedule = (stepNumber: number) => {
      const step = flashStep(stepNumber, speedMs);
      timer = setTimeout(
        () => {
          timer = undefined;
          if (step.kind === "advance" && step.index + 1 >= numbers.length) {
            onCompleteRef.current();
            return;
          }
          // Committed in this task, so the change reaches the next frame instead of waiting
          // for React's scheduler, which a busy page can delay past the next step.
          flushSync(() => {
            if (step.kind === "blank") {
              setVisible(false);
            } else {
              setPosition(step.index + 1);
              setVisible(true);
            }
          });
          schedule(stepNumber + 1);
        },
        flashDelayMs(step, performance.now() - t0),
      );
    };
    schedule(0);
    return () => clearTimeout(timer);
  }, [numbers, speedMs]);

  return (
    <div
      data-testid="flash-number"
      className="flex h-24 items-center justify-center text-7xl font-bold text-foreground tabular-nums"
    >
      {visible && numbers.length > 0 ? String(numbers[position]) : null}
    </div>
  );
}
