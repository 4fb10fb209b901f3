// Starts the test build of the application under WebKitWebDriver with a fresh data
// directory and hands back a driven session plus the application's output.
import { spawn, type ChildProcess } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { WebDriverSession, type ElementRef } from "./webdriver";

const root = resolve(import.meta.dirname, "../..");
export const APP_BINARY = process.env.TERRIX_E2E_APP ?? join(root, "build/test/src/calvorin-terrix");
export const APP_ORIGIN = "terrix://localhost";

export interface RunningApp {
  session: WebDriverSession;
  dataHome: string;
  output: string[];
  stop(): Promise<void>;
}

async function freePort(): Promise<number> {
  return new Promise((resolvePort, reject) => {
    const server = createServer();
    server.once("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const address = server.address();
      const port = typeof address === "object" && address ? address.port : 0;
      server.close(() => resolvePort(port));
    });
  });
}

async function waitForDriver(base: string, driver: ChildProcess): Promise<void> {
  for (let attempt = 0; attempt < 100; attempt++) {
    if (driver.exitCode !== null) throw new Error(`WebKitWebDriver exited with ${driver.exitCode}`);
    const ready = await fetch(`${base}/status`).then(
      (r) => r.ok,
      () => false,
    );
    if (ready) return;
    await sleep(100);
  }
  throw new Error("WebKitWebDriver did not start");
}

export function sleep(ms: number): Promise<void> {
  return new Promise((done) => setTimeout(done, ms));
}

// A data directory that outlives one application run (for restarts); the caller removes it.
export function makeDataHome(): string {
  return mkdtempSync(join(tmpdir(), "terrix-e2e-"));
}

// dataHome: reuse a data directory (a restart); by default a new one is made and removed at stop.
export async function startApp(options: { dataHome?: string; env?: Record<string, string> } = {}): Promise<RunningApp> {
  const dataHome = options.dataHome ?? makeDataHome();
  const port = await freePort();
  const output: string[] = [];
  const driver = spawn("WebKitWebDriver", [`--port=${port}`], {
    env: { ...process.env, XDG_DATA_HOME: dataHome, LANG: "en_US.UTF-8", LC_ALL: "", ...options.env },
    stdio: ["ignore", "pipe", "pipe"],
  });
  const collect = (chunk: Buffer) => output.push(...chunk.toString("utf8").split("\n").filter(Boolean));
  driver.stdout!.on("data", collect);
  driver.stderr!.on("data", collect);
  const base = `http://127.0.0.1:${port}`;
  try {
    await waitForDriver(base, driver);
    const session = await WebDriverSession.create(base, {
      "webkitgtk:browserOptions": { binary: APP_BINARY, args: ["--automation"] },
    });
    await waitUntil(async () => (await session.url()).startsWith(APP_ORIGIN), 15000, "the app's page");
    const stop = async () => {
      await session.delete();
      driver.kill("SIGTERM");
      await new Promise((done) => (driver.exitCode !== null ? done(null) : driver.once("exit", done)));
      if (!options.dataHome) rmSync(dataHome, { recursive: true, force: true });
    };
    return { session, dataHome, output, stop };
  } catch (error) {
    driver.kill("SIGTERM");
    throw new Error(`${error}\n--- output ---\n${output.join("\n")}`);
  }
}

export async function waitUntil<T>(probe: () => Promise<T>, timeoutMs: number, what: string): Promise<T> {
  const deadline = Date.now() + timeoutMs;
  let last: unknown;
  while (Date.now() < deadline) {
    try {
      const value = await probe();
      if (value) return value;
    } catch (error) {
      last = error;
    }
    await sleep(100);
  }
  throw new Error(`timed out waiting for ${what}${last ? `: ${last}` : ""}`);
}

export function waitForText(session: WebDriverSession, text: string, timeoutMs = 15000): Promise<boolean> {
  return waitUntil(
    () => session.execute<boolean>("return document.body.innerText.includes(arguments[0]);", [text]),
    timeoutMs,
    `the text "${text}"`,
  );
}

// The visible element matching css whose text (or value/label) equals text exactly.
export async function findByText(
  session: WebDriverSession,
  css: string,
  text: string,
  timeoutMs = 15000,
): Promise<ElementRef> {
  const found = await waitUntil(
    () =>
      session.execute<ElementRef | null>(
        `const [css, text] = arguments;
         return [...document.querySelectorAll(css)].find((el) =>
           (el.innerText ?? "").trim() === text || el.getAttribute("aria-label") === text) ?? null;`,
        [css, text],
      ),
    timeoutMs,
    `${css} "${text}"`,
  );
  return found!;
}

export async function clickText(
  session: WebDriverSession,
  text: string,
  css = "button, a, [role=tab], [role=button]",
): Promise<void> {
  await session.click(await findByText(session, css, text));
}
