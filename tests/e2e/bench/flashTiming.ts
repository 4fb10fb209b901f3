// Flash timing benchmark (prints figures; never a pass/fail test). Builds a page holding the
// practice engine's Flash presenter, opens it in WebKitGTK's engine (MiniBrowser driven by
// WebKitWebDriver; run under Xvfb) and records, through a MutationObserver and a
// requestAnimationFrame log, when each number reaches the screen. The same is measured for
// chained timers. Environment: BENCH_FLASH_SPEEDS (e.g. "Faster,Normal"), BENCH_FLASH_COUNT
// (numbers per run, 50), BENCH_FLASH_BUSY=1 (add a busy main thread).
import { readFile } from "node:fs/promises";
import { createServer, type Server } from "node:http";
import { extname, join, resolve } from "node:path";
import { build } from "vite";
import react from "@vitejs/plugin-react";
import { SPEED_MS } from "../../../ui/practice/options";
import { sleep, waitUntil } from "../app";
import { startDriven } from "../driver";
import type { WebDriverSession } from "../webdriver";

const root = resolve(import.meta.dirname, "../../..");
const outDir = join(root, "build/bench/flash");
const MINIBROWSER = process.env.BENCH_MINIBROWSER ?? "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";
const GAP_MS = 500;

interface Change {
  at: number;
  text: string;
}

interface Recording {
  changes: Change[];
  frames: number[];
  doneAt: number;
}

async function buildPage(): Promise<void> {
  await build({
    configFile: false,
    root: join(import.meta.dirname, "flashPage"),
    plugins: [react()],
    logLevel: "warn",
    build: { outDir, emptyOutDir: true },
  });
}

function serve(): Promise<{ server: Server; port: number }> {
  const types: Record<string, string> = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css" };
  const server = createServer(async (request, response) => {
    const path = request.url === "/" ? "/index.html" : (request.url ?? "/");
    try {
      const body = await readFile(join(outDir, path.replace(/\.\.+/g, "")));
      response.writeHead(200, { "Content-Type": types[extname(path)] ?? "application/octet-stream" }).end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((done) =>
    server.listen(0, "127.0.0.1", () => {
      const address = server.address();
      done({ server, port: typeof address === "object" && address ? address.port : 0 });
    }),
  );
}

async function openEngine(url: string) {
  const { session, close } = await startDriven({
    "webkitgtk:browserOptions": { binary: MINIBROWSER, args: ["--automation"] },
    timeouts: { script: 900000 },
  });
  await session.navigate(url);
  await waitUntil(() => session.execute<boolean>("return typeof window.startFlash === 'function';"), 10000, "the page");
  return { session, close };
}

// Records every change of the element's text and every frame, runs `start` and waits for it.
function record(session: WebDriverSession, elementId: string, start: string, speedMs: number, numbers: number[]) {
  return session.executeAsync<Recording>(
    `const [id, start, speedMs, numbers, finish] = arguments;
     const element = document.getElementById(id);
     const changes = [], frames = [];
     let last = element.textContent;
     const observer = new MutationObserver(() => {
       const text = element.textContent;
       if (text !== last) { changes.push({ at: performance.now(), text }); last = text; }
     });
     observer.observe(element, { childList: true, characterData: true, subtree: true });
     let recording = true;
     const frame = () => { frames.push(performance.now()); if (recording) requestAnimationFrame(frame); };
     requestAnimationFrame(frame);
     setTimeout(() => window[start](speedMs, numbers, (doneAt) => {
       setTimeout(() => { recording = false; observer.disconnect(); finish({ changes, frames, doneAt }); }, 100);
     }), 200);`,
    [elementId, start, speedMs, numbers],
  );
}

// One-digit numbers, each unlike the one before, so that every flash is a change of text.
function distinctNeighbours(count: number): number[] {
  const numbers: number[] = [];
  while (numbers.length < count) {
    const n = 1 + Math.floor(Math.random() * 9);
    if (n !== numbers.at(-1)) numbers.push(n);
  }
  return numbers;
}

const median = (values: number[]) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor(sorted.length / 2)] : NaN;
};

interface Figures {
  visible: number[];
  onsetErrors: number[];
  completion: number;
  frameMs: number;
}

// Each change reaches the screen with the first frame at or after it.
function analyse(recording: Recording, speedMs: number, count: number): Figures {
  const frameOf = (t: number) => recording.frames.find((f) => f >= t) ?? t;
  const shows: number[] = [];
  const blanks: number[] = [];
  for (const change of recording.changes) {
    if (/^-?\d+$/.test(change.text)) shows.push(frameOf(change.at));
    else if (change.text === "") blanks.push(frameOf(change.at));
  }
  const answer = recording.changes.find((c) => c.text === "?");
  const period = speedMs + GAP_MS;
  const frameGaps = recording.frames.slice(1).map((f, i) => f - recording.frames[i]);
  return {
    visible: shows.map((show, k) => blanks[k] - show),
    onsetErrors: shows.map((show, k) => show - shows[0] - k * period),
    completion: answer ? frameOf(answer.at) - shows[0] - count * period : NaN,
    frameMs: frameGaps.reduce((a, b) => a + b, 0) / Math.max(frameGaps.length, 1),
  };
}

const fixed = (n: number) => (Number.isFinite(n) ? n.toFixed(1) : "n/a");

function describeFigures(f: Figures, count: number): string {
  const abs = f.onsetErrors.map(Math.abs);
  const missing = f.onsetErrors.length === count ? "" : `(${count - f.onsetErrors.length} flashes not seen) `;
  return (
    missing +
    `visible min/med/max ${fixed(Math.min(...f.visible))}/${fixed(median(f.visible))}/${fixed(Math.max(...f.visible))}` +
    ` onset |e| med/max ${fixed(median(abs))}/${fixed(Math.max(...abs))} e_last ${fixed(f.onsetErrors.at(-1)!)}`
  );
}

function meetsTarget(f: Figures, speedMs: number, count: number): boolean {
  if (f.onsetErrors.length !== count) return false;
  const frame = f.frameMs + 1;
  const visibleOk = f.visible.every((v) => Math.abs(v - speedMs) <= frame);
  const onsetOk = f.onsetErrors.every((e) => Math.abs(e) <= frame);
  const half = Math.floor(f.onsetErrors.length / 2);
  const growth = median(f.onsetErrors.slice(half)) - median(f.onsetErrors.slice(0, half));
  return visibleOk && onsetOk && growth <= frame / 2;
}

async function main() {
  const speeds = (process.env.BENCH_FLASH_SPEEDS ?? Object.keys(SPEED_MS).join(",")).split(",");
  const count = Number(process.env.BENCH_FLASH_COUNT ?? 50);
  await buildPage();
  const { server, port } = await serve();
  const { session, close } = await openEngine(`http://127.0.0.1:${port}/`);
  try {
    const visibility = await session.execute<string>("return document.visibilityState;");
    if (visibility !== "visible")
      throw new Error(`the page is ${visibility}; no figures are reported for a hidden page`);
    if (process.env.BENCH_FLASH_BUSY === "1") await session.execute("window.startBusyThread();");
    // One untimed run first, so that the engine has compiled the code and painted the window.
    await record(session, "presenter", "startFlash", 100, [1, 2, 3]);
    console.log(
      `Flash timing, ${count} numbers per run${process.env.BENCH_FLASH_BUSY === "1" ? ", busy main thread" : ""} (ms)`,
    );
    for (const speed of speeds) {
      const speedMs = SPEED_MS[speed as keyof typeof SPEED_MS];
      const numbers = distinctNeighbours(count);
      const presenter = analyse(await record(session, "presenter", "startFlash", speedMs, numbers), speedMs, count);
      await sleep(300);
      const chained = analyse(await record(session, "baseline", "startChained", speedMs, numbers), speedMs, count);
      console.log(
        `${speed.padEnd(6)} ${String(speedMs).padStart(4)}: presenter ${describeFigures(presenter, count)} completion ${fixed(presenter.completion)}` +
          ` | chained ${describeFigures(chained, count)} | frame ${fixed(presenter.frameMs)}` +
          ` | target ${meetsTarget(presenter, speedMs, count) ? "holds" : "MISSED"}`,
      );
    }
  } finally {
    await close();
    server.close();
  }
}

main().catch((error: unknown) => {
  console.error(error);
  process.exit(1);
});
