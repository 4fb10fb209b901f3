// A speech port for tests: records every utterance with the time it was queued and every
// cancel, lets a test fire start, end and error (twice, or late), or ends each utterance by
// itself after a fixed time.
import type { SpeechPort, Utterance, UtteranceEvents } from "../speech";

export interface SpokenUtterance extends Utterance {
  at: number;
  events: UtteranceEvents;
}

export class FakeSpeech implements SpeechPort {
  readonly spoken: SpokenUtterance[] = [];
  readonly cancels: number[] = [];

  // When set, each utterance starts at once and ends after this many milliseconds.
  constructor(private readonly autoEndMs: number | null = null) {}

  cancel(): void {
    this.cancels.push(performance.now());
  }

  speak(utterance: Utterance, events: UtteranceEvents): void {
    this.spoken.push({ ...utterance, at: performance.now(), events });
    if (this.autoEndMs !== null) {
      events.onStart();
      setTimeout(events.onEnd, this.autoEndMs);
    }
  }

  private utterance(index: number): SpokenUtterance {
    return this.spoken[index < 0 ? this.spoken.length + index : index];
  }

  fireStart(index = -1): void {
    this.utterance(index).events.onStart();
  }

  fireEnd(index = -1): void {
    this.utterance(index).events.onEnd();
  }

  fireError(index = -1): void {
    this.utterance(index).events.onError();
  }
}
