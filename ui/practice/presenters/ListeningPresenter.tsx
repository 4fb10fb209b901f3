// Speaks a question's numbers one at a time through the speech port, pausing after each, and
// reports completion after the last. Every utterance settles once; after unmount, late speech
// events do nothing.
import { useEffect, useRef, useState } from "react";
import { browserSpeech, type SpeechPort } from "./speech";
import { LISTENING_LEAD_IN_MS, LISTENING_TAIL_MS, listeningPauseMs, speechRate, spokenText } from "./timing";

export interface ListeningPresenterProps {
  question: readonly number[];
  speedMs: number;
  onComplete: () => void;
  // Tests pass a fake; by default the web view's speech synthesis, looked up at mount.
  speech?: SpeechPort | null;
}

export function ListeningPresenter({ question, speedMs, onComplete, speech }: ListeningPresenterProps) {
  const [speaking, setSpeaking] = useState(false);
  const [port] = useState(() => (speech === undefined ? browserSpeech() : speech));
  const onCompleteRef = useRef(onComplete);
  useEffect(() => {
    onCompleteRef.current = onComplete;
  });

  useEffect(() => {
    if (!port || question.length === 0) {
      onCompleteRef.current();
      return;
    }
    let live = true;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const pause = listeningPauseMs(speedMs);
    const speakNumber = (index: number) => {
      let settled = false;
      const settle = () => {
        if (!live || settled) return;
        settled = true;
        setSpeaking(false);
        const last = index + 1 >= question.length;
        timer = setTimeout(
          () => (last ? onCompleteRef.current() : speakNumber(index + 1)),
          last ? pause + LISTENING_TAIL_MS : pause,
        );
      };
      port.speak(
        { text: spokenText(question[index]), rate: speechRate(speedMs), pitch: 1, volume: 1 },
        {
          onStart: () => {
            if (live && !settled) setSpeaking(true);
          },
          onEnd: settle,
          onError: settle,
        },
      );
    };
    port.cancel();
    timer = setTimeout(() => speakNumber(0), LISTENING_LEAD_IN_MS);
    return () => {
      live = false;
      clearTimeout(timer);
      port.cancel();
    };
  }, [port, question, speedMs]);

  return (
    <div className="flex flex-col items-center justify-center gap-6">
      <div className="flex size-20 items-center justify-center rounded-full bg-blue-slate-100">
        <div
          data-testid="listening-indicator"
          data-speaking={speaking}
          className={
            speaking
              ? "size-12 scale-110 animate-pulse rounded-full bg-blue-slate-500 transition-transform duration-200"
              : "size-12 scale-100 rounded-full bg-blue-slate-500 transition-transform duration-200"
          }
        />
      </div>
      <p className="text-lg text-muted-foreground">Listening...</p>
    </div>
  );
}
