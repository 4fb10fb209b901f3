import { afterEach, describe, expect, it, vi } from "vitest";
import { browserSpeech } from "./speech";

// A minimal stand-in for the web view's speech objects, installed as a page script would.
class StandInUtterance {
  rate = 1;
  pitch = 1;
  volume = 1;
  voice = null;
  lang = "";
  onstart: (() => void) | null = null;
  onend: (() => void) | null = null;
  onerror: (() => void) | null = null;
  constructor(public text: string) {}
}

function installSpeech() {
  const synthesis = { speak: vi.fn(), cancel: vi.fn() };
  vi.stubGlobal("speechSynthesis", synthesis);
  vi.stubGlobal("SpeechSynthesisUtterance", StandInUtterance);
  return synthesis;
}

afterEach(() => {
  vi.unstubAllGlobals();
});

describe("browserSpeech", () => {
  it("is null without speech synthesis", () => {
    expect(browserSpeech()).toBeNull();
  });

  it("finds speech installed after load and passes utterances and their events through", () => {
    const synthesis = installSpeech();
    const port = browserSpeech()!;
    const events = { onStart: vi.fn(), onEnd: vi.fn(), onError: vi.fn() };
    port.speak({ text: "minus 7", rate: 0.85, pitch: 1, volume: 1 }, events);
    const native = synthesis.speak.mock.calls[0][0] as StandInUtterance;
    expect(native).toMatchObject({ text: "minus 7", rate: 0.85, pitch: 1, volume: 1, voice: null, lang: "" });
    native.onstart!();
    native.onend!();
    native.onerror!();
    expect([events.onStart, events.onEnd, events.onError].map((f) => f.mock.calls.length)).toEqual([1, 1, 1]);
    port.cancel();
    expect(synthesis.cancel).toHaveBeenCalledTimes(1);
  });
});
