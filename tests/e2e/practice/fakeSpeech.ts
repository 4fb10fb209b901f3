// A stand-in for the page's speech synthesis, for end-to-end drills on a machine without a
// usable synthesizer. Run INSTALL_FAKE_SPEECH through /execute/sync with one argument, the
// milliseconds each utterance lasts; the Listening presenter looks speech up when it mounts,
// so install it before pressing Start. Like WebKitGTK's engine, cancel() ends the utterance
// being spoken with an "end" event. READ_FAKE_SPEECH returns what was spoken and cancelled.
export const INSTALL_FAKE_SPEECH = `
  const [utteranceMs] = arguments;
  const log = { spoken: [], cancels: [] };
  let current = null;
  let timer = null;
  const finish = (utterance) => {
    if (current !== utterance) return;
    current = null;
    clearTimeout(timer);
    utterance.onend?.({ type: "end" });
  };
  class FakeUtterance {
    constructor(text) {
      this.text = text;
      this.rate = 1;
      this.pitch = 1;
      this.volume = 1;
      this.voice = null;
      this.lang = "";
      this.onstart = null;
      this.onend = null;
      this.onerror = null;
    }
  }
  const synthesis = {
    speaking: false,
    getVoices: () => [],
    speak(utterance) {
      log.spoken.push({ text: utterance.text, rate: utterance.rate, pitch: utterance.pitch,
        volume: utterance.volume, voice: utterance.voice, lang: utterance.lang, at: performance.now() });
      current = utterance;
      setTimeout(() => utterance.onstart?.({ type: "start" }), 0);
      timer = setTimeout(() => finish(utterance), utteranceMs);
    },
    cancel() {
      log.cancels.push(performance.now());
      if (current) finish(current);
    },
  };
  Object.defineProperty(window, "speechSynthesis", { configurable: true, get: () => synthesis });
  Object.defineProperty(window, "SpeechSynthesisUtterance", { configurable: true, writable: true, value: FakeUtterance });
  window.__fakeSpeech = log;
  return window.speechSynthesis === synthesis;
`;

export const READ_FAKE_SPEECH = "return window.__fakeSpeech ?? null;";
