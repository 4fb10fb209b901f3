// Pacing of the two presenters: the Flash timeline and its catch-up rule, and the Listening
// pauses, speaking rate and spoken text.

export const FLASH_GAP_MS = 500;

// One display frame at 60 Hz: the most a late Flash step may shorten the next wait by.
export const MAX_CATCH_UP_MS = 17;

export const LISTENING_LEAD_IN_MS = 100;
export const LISTENING_TAIL_MS = 500;

// This build runs on WebKitGTK, whose speech backend wedges for the rest of the page's life
// after any utterance faster than 1.0. A build for another engine sets this to null.
export const SPEECH_RATE_CAP: number | null = 1.0;

export interface FlashStep {
  // "blank" hides number `index`; "advance" shows number `index + 1`, or completes after the last.
  kind: "blank" | "advance";
  index: number;
  // Offset from the start of the presentation at which the step is due.
  idealMs: number;
  // The wait the step is given when the timeline is on time.
  nominalMs: number;
}

// Steps alternate blank, advance for each number: blank k at kP + speed, advance at (k + 1)P.
export function flashStep(step: number, speedMs: number): FlashStep {
  const index = Math.floor(step / 2);
  const period = speedMs + FLASH_GAP_MS;
  return step % 2 === 0
    ? { kind: "blank", index, idealMs: index * period + speedMs, nominalMs: speedMs }
    : { kind: "advance", index, idealMs: (index + 1) * period, nominalMs: FLASH_GAP_MS };
}

// The wait before a step, aimed at its place on the timeline from t0. A late timeline is
// caught up by at most one frame per step, so no flash is cut short by more than a frame.
export function flashDelayMs(step: FlashStep, elapsedMs: number): number {
  return Math.max(step.idealMs - elapsedMs, step.nominalMs - MAX_CATCH_UP_MS, 0);
}

export function listeningPauseMs(speedMs: number): number {
  return Math.min(0.3 * speedMs, 400);
}

export function speechRate(speedMs: number, cap: number | null = SPEECH_RATE_CAP): number {
  const rate = speedMs < 400 ? 1.2 : speedMs < 600 ? 1 : 0.85;
  return cap === null ? rate : Math.min(rate, cap);
}

export function spokenText(n: number): string {
  return n < 0 ? `minus ${Math.abs(n)}` : String(n);
}
