// Starts WebKitWebDriver on a free loopback port and opens one automation session on the
// browser the capabilities name. The driver's output (the browser's included) is kept line
// by line, and a failed start reports it.
import { spawn, type ChildProcess } from "node:child_process";
import { createServer } from "node:net";
import { WebDriverSession } from "./webdriver";

export interface DrivenBrowser {
  session: WebDriverSession;
  output: string[];
  /** Ends the session, then the driver, and waits for the driver to exit. */
  close(): Promise<void>;
  /** Stops the driver at once, for a start that failed after the session opened. */
  kill(): void;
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

export function sleep(ms: number): Promise<void> {
  return new Promise((done) => setTimeout(done, ms));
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

/** The error of a failed start with the driver's output under it. */
export function withOutput(error: unknown, output: string[]): Error {
  return new Error(`${error}\n--- output ---\n${output.join("\n")}`);
}

export async function startDriven(
  capabilities: Record<string, unknown>,
  env: NodeJS.ProcessEnv = process.env,
): Promise<DrivenBrowser> {
  const port = await freePort();
  const output: string[] = [];
  const driver = spawn("WebKitWebDriver", [`--port=${port}`], { env, stdio: ["ignore", "pipe", "pipe"] });
  const collect = (chunk: Buffer) => output.push(...chunk.toString("utf8").split("\n").filter(Boolean));
  driver.stdout!.on("data", collect);
  driver.stderr!.on("data", collect);
  const base = `http://127.0.0.1:${port}`;
  const kill = () => driver.kill("SIGTERM");
  try {
    await waitForDriver(base, driver);
    const session = await WebDriverSession.create(base, capabilities);
    const close = async () => {
      await session.delete();
      kill();
      await new Promise((done) => (driver.exitCode !== null ? done(null) : driver.once("exit", done)));
    };
    return { session, output, close, kill };
  } catch (error) {
    kill();
    throw withOutput(error, output);
  }
}
