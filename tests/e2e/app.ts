// Starts the test build of the application under WebKitWebDriver with a fresh data
// directory and hands back a driven session plus the application's output. Every application
// still running and every data directory made for one are kept here, so that the suites'
// tear-down (lifecycle.ts) can end them all.
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { sleep, startDriven, withOutput } from "./driver";
import type { ElementRef, WebDriverSession } from "./webdriver";

export { sleep } from "./driver";

const root = resolve(import.meta.dirname, "../..");
export const APP_BINARY = process.env.TERRIX_E2E_APP ?? join(root, "build/test/src/calvorin-terrix");
export const APP_ORIGIN = "terrix://localhost";

export interface RunningApp {
  session: WebDriverSession;
  dataHome: string;
  output: string[];
  /** Quits the application; a second call waits for the first. */
  stop(): Promise<void>;
}

const running = new Set<RunningApp>();
const madeHomes = new Set<string>();

const newDirectory = () => mkdtempSync(join(tmpdir(), "terrix-e2e-"));

// A data directory that outlives one application run (for restarts); removed by endApps.
export function makeDataHome(): string {
  const dataHome = newDirectory();
  madeHomes.add(dataHome);
  return dataHome;
}

// dataHome: reuse a data directory (a restart); by default a new one is made and removed at stop.
export async function startApp(options: { dataHome?: string; env?: Record<string, string> } = {}): Promise<RunningApp> {
  const dataHome = options.dataHome ?? newDirectory();
  const driven = await startDriven(
    { "webkitgtk:browserOptions": { binary: APP_BINARY, args: ["--automation"] } },
    { ...process.env, XDG_DATA_HOME: dataHome, LANG: "en_US.UTF-8", LC_ALL: "", ...options.env },
  );
  const { session, output } = driven;
  try {
    await waitUntil(async () => (await session.url()).startsWith(APP_ORIGIN), 15000, "the app's page");
  } catch (error) {
    driven.kill();
    throw withOutput(error, output);
  }
  let stopped: Promise<void> | undefined;
  const app: RunningApp = {
    session,
    dataHome,
    output,
    stop: () =>
      (stopped ??= (async () => {
        running.delete(app);
        await driven.close();
        if (!options.dataHome) rmSync(dataHome, { recursive: true, force: true });
      })()),
  };
  running.add(app);
  return app;
}

// Stops every application still running, the newest first, then removes the data directories
// made by makeDataHome. Every step is tried; the first failure is thrown after the rest.
export async function endApps(): Promise<void> {
  const failures: unknown[] = [];
  for (const app of [...running].reverse()) await app.stop().catch((failure: unknown) => failures.push(failure));
  for (const dataHome of madeHomes) rmSync(dataHome, { recursive: true, force: true });
  madeHomes.clear();
  if (failures.length > 0) throw failures[0];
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
