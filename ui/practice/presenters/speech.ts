// The speech port the Listening presenter talks to, and its implementation over the web
// view's speechSynthesis. The browser objects are looked up when asked for, not at load, so
// a stand-in installed after the page loaded is found.
export interface Utterance {
  text: string;
  rate: number;
  pitch: number;
  volume: number;
}

export interface UtteranceEvents {
  onStart: () => void;
  onEnd: () => void;
  onError: () => void;
}

export interface SpeechPort {
  cancel(): void;
  speak(utterance: Utterance, events: UtteranceEvents): void;
}

// Null when the web view offers no speech synthesis.
export function browserSpeech(): SpeechPort | null {
  if (typeof window === "undefined") return null;
  const synthesis = window.speechSynthesis;
  const Constructor = window.SpeechSynthesisUtterance;
  if (!synthesis || typeof Constructor !== "function") return null;
  // Strong references until each utterance settles, so it is not collected before its end.
  const speaking = new Set<SpeechSynthesisUtterance>();
  return {
    cancel: () => synthesis.cancel(),
    speak(utterance, events) {
      const native = new Constructor(utterance.text);
      native.rate = utterance.rate;
      native.pitch = utterance.pitch;
      native.volume = utterance.volume;
      native.onstart = () => events.onStart();
      native.onend = () => {
        speaking.delete(native);
        events.onEnd();
      };
      native.onerror = () => {
        speaking.delete(native);
        events.onError();
      };
      speaking.add(native);
      synthesis.speak(native);
    },
  };
}
