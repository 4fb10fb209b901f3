// The page's first-contentful-paint time, as its own paint timing reports it, written once
// to the native log; a page without the application host (a plain browser showing the same
// build) writes it to the console instead. The start-up benchmark reads this line.
import { consoleLogger } from "../host/consoleLog";
import { info as logInfo } from "../host/log";

export const FIRST_PAINT_TEXT = "[App] First contentful paint";
// The line carries its own prefix, as the native log needs it too.
const log = consoleLogger();

export function firstPaintLine(entry: PerformanceEntry, timeOrigin: number): string {
  const sinceEpoch = timeOrigin + entry.startTime;
  return `${FIRST_PAINT_TEXT} ${entry.startTime.toFixed(1)} ms after navigation start, at ${sinceEpoch.toFixed(1)} ms since the epoch`;
}

export function reportFirstPaint(): void {
  if (typeof PerformanceObserver === "undefined") return;
  const observer = new PerformanceObserver((list) => {
    const entry = list.getEntriesByName("first-contentful-paint")[0];
    if (!entry) return;
    observer.disconnect();
    const line = firstPaintLine(entry, performance.timeOrigin);
    logInfo(line).catch(() => log.info(line));
  });
  observer.observe({ type: "paint", buffered: true });
}
