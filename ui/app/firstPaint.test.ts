import { afterEach, describe, expect, it, vi } from "vitest";
import { invoke } from "../host/invoke";
import { reportFirstPaint } from "./firstPaint";

vi.mock("../host/invoke", () => ({ invoke: vi.fn(() => Promise.resolve()) }));

type Deliver = (entries: PerformanceEntry[]) => void;

// jsdom has no paint timing: a stand-in observer hands the entries over as an engine would.
function stubObserver() {
  const seen = { deliver: undefined as Deliver | undefined, options: undefined as unknown, disconnected: false };
  class Observer {
    constructor(callback: (list: { getEntriesByName(name: string): PerformanceEntry[] }) => void) {
      seen.deliver = (entries) => callback({ getEntriesByName: (name) => entries.filter((e) => e.name === name) });
    }
    observe(options: unknown) {
      seen.options = options;
    }
    disconnect() {
      seen.disconnected = true;
    }
  }
  vi.stubGlobal("PerformanceObserver", Observer);
  vi.spyOn(performance, "timeOrigin", "get").mockReturnValue(1_000_000);
  return seen;
}

const paint = (name: string, startTime: number) => ({ name, startTime }) as PerformanceEntry;
const flush = () => new Promise((done) => setTimeout(done, 0));
const LINE = "[App] First contentful paint 812.5 ms after navigation start, at 1000812.5 ms since the epoch";

afterEach(() => {
  vi.mocked(invoke).mockReset();
  vi.mocked(invoke).mockImplementation(() => Promise.resolve());
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe("reportFirstPaint", () => {
  it("writes one native info line at the first contentful paint, buffered entries included", async () => {
    const observer = stubObserver();
    reportFirstPaint();
    expect(observer.options).toEqual({ type: "paint", buffered: true });
    observer.deliver!([paint("first-paint", 700)]);
    expect(invoke).not.toHaveBeenCalled();
    observer.deliver!([paint("first-paint", 700), paint("first-contentful-paint", 812.5)]);
    await flush();
    expect(invoke).toHaveBeenCalledTimes(1);
    expect(invoke).toHaveBeenCalledWith("plugin:log|log", expect.objectContaining({ level: 3, message: LINE }));
    expect(observer.disconnected).toBe(true);
  });

  it("writes the line to the console when no application host answers", async () => {
    vi.mocked(invoke).mockImplementation(() => Promise.reject("the application host is not available in this page"));
    const consoleInfo = vi.spyOn(console, "info").mockImplementation(() => {});
    const observer = stubObserver();
    reportFirstPaint();
    observer.deliver!([paint("first-contentful-paint", 812.5)]);
    await flush();
    expect(consoleInfo).toHaveBeenCalledWith(LINE);
  });
});
