// Start-up and memory benchmark: time from process start to the first contentful
// paint, and the total RSS of all the browser's processes 5 s after load, for the
// application and for the same UI build opened in Chromium's app mode. Prints figures.
//   tsx scripts/bench-startup.ts <app binary> <dist dir> [runs]
import { spawn, type ChildProcess } from "node:child_process";
import { mkdtempSync, readFileSync, readdirSync, rmSync } from "node:fs";
import { createServer as createHttpServer } from "node:http";
import { createServer as createNetServer } from "node:net";
import { tmpdir } from "node:os";
import { extname, join, normalize } from "node:path";
import { WebDriverSession } from "../tests/e2e/webdriver";

const [appBinary, distDir, runsText = "5"] = process.argv.slice(2);
const runs = Number(runsText);
const CLOCK_TICKS_PER_SECOND = 100;

interface Sample {
  startupMs: number;
  rssMiB: number;
}

const sleep = (ms: number) => new Promise((done) => setTimeout(done, ms));

async function freePort(): Promise<number> {
  return new Promise((done) => {
    const server = createNetServer();
    server.listen(0, "127.0.0.1", () => {
      const address = server.address();
      server.close(() => done(typeof address === "object" && address ? address.port : 0));
    });
  });
}

function bootEpochMs(): number {
  const uptimeSeconds = Number(readFileSync("/proc/uptime", "utf8").split(" ")[0]);
  return Date.now() - uptimeSeconds * 1000;
}

function processStat(pid: number): { ppid: number; startTicks: number; comm: string } | null {
  try {
    const text = readFileSync(`/proc/${pid}/stat`, "utf8");
    const close = text.lastIndexOf(")");
    const fields = text.slice(close + 2).split(" ");
    return { comm: text.slice(text.indexOf("(") + 1, close), ppid: Number(fields[1]), startTicks: Number(fields[19]) };
  } catch {
    return null;
  }
}

function descendants(rootPid: number): number[] {
  const children = new Map<number, number[]>();
  for (const entry of readdirSync("/proc")) {
    const pid = Number(entry);
    if (!Number.isInteger(pid)) continue;
    const stat = processStat(pid);
    if (stat) children.set(stat.ppid, [...(children.get(stat.ppid) ?? []), pid]);
  }
  const found: number[] = [];
  const queue = [rootPid];
  while (queue.length) {
    const pid = queue.shift()!;
    for (const child of children.get(pid) ?? []) {
      found.push(child);
      queue.push(child);
    }
  }
  return found;
}

function rssKiB(pid: number): number {
  try {
    const match = /VmRSS:\s+(\d+) kB/.exec(readFileSync(`/proc/${pid}/status`, "utf8"));
    return match ? Number(match[1]) : 0;
  } catch {
    return 0;
  }
}

// The browser's first process is the driver's child whose name matches.
async function browserRoot(driver: ChildProcess, name: RegExp): Promise<number> {
  for (let i = 0; i < 100; i++) {
    const pid = descendants(driver.pid!).find((p) => name.test(processStat(p)?.comm ?? ""));
    if (pid) return pid;
    await sleep(50);
  }
  throw new Error(`no ${name} process under the driver`);
}

async function measure(
  driverCommand: string,
  capabilities: Record<string, unknown>,
  processName: RegExp,
  env: NodeJS.ProcessEnv,
): Promise<Sample> {
  const port = await freePort();
  const driver = spawn(driverCommand, [`--port=${port}`], { env, stdio: "ignore" });
  const base = `http://127.0.0.1:${port}`;
  try {
    for (
      let i = 0;
      i < 100 &&
      !(await fetch(`${base}/status`).then(
        (r) => r.ok,
        () => false,
      ));
      i++
    )
      await sleep(100);
    const sessionPromise = WebDriverSession.create(base, capabilities);
    const rootPid = await browserRoot(driver, processName);
    const startedAt = bootEpochMs() + (processStat(rootPid)!.startTicks * 1000) / CLOCK_TICKS_PER_SECOND;
    const session = await sessionPromise;
    let paintedAt = 0;
    for (let i = 0; i < 200 && !paintedAt; i++) {
      paintedAt = await session.execute<number>(
        `const paint = performance.getEntriesByName("first-contentful-paint")[0];
         return paint ? performance.timeOrigin + paint.startTime : 0;`,
      );
      if (!paintedAt) await sleep(50);
    }
    if (!paintedAt) throw new Error("no first contentful paint");
    await sleep(5000);
    const rss = [rootPid, ...descendants(rootPid)].reduce((sum, pid) => sum + rssKiB(pid), 0);
    await session.delete();
    return { startupMs: paintedAt - startedAt, rssMiB: rss / 1024 };
  } finally {
    driver.kill("SIGTERM");
  }
}

function serveDist(port: number) {
  const types: Record<string, string> = {
    ".html": "text/html",
    ".js": "text/javascript",
    ".css": "text/css",
    ".wasm": "application/wasm",
    ".png": "image/png",
    ".svg": "image/svg+xml",
  };
  return createHttpServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url!, "http://x").pathname)).replace(/^\/+/, "");
    let file = join(distDir, path || "index.html");
    let body: Buffer;
    try {
      body = readFileSync(file);
    } catch {
      file = join(distDir, "index.html");
      body = readFileSync(file);
    }
    response.writeHead(200, { "Content-Type": types[extname(file)] ?? "text/html" });
    response.end(body);
  }).listen(port, "127.0.0.1");
}

function summary(label: string, samples: Sample[]) {
  const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
  const startup = median(samples.map((s) => s.startupMs));
  const rss = median(samples.map((s) => s.rssMiB));
  console.log(
    `${label.padEnd(22)} start-up to first paint ${startup.toFixed(0).padStart(6)} ms   RSS ${rss.toFixed(0).padStart(5)} MiB   (median of ${samples.length})`,
  );
  return { startup, rss };
}

async function main() {
  const dataHome = mkdtempSync(join(tmpdir(), "terrix-bench-"));
  const ours: Sample[] = [];
  for (let i = 0; i < runs; i++) {
    ours.push(
      await measure(
        "WebKitWebDriver",
        { "webkitgtk:browserOptions": { binary: appBinary, args: ["--automation"] } },
        /^calvorin-terrix/,
        { ...process.env, XDG_DATA_HOME: dataHome },
      ),
    );
  }
  const httpPort = await freePort();
  const server = serveDist(httpPort);
  const chromium: Sample[] = [];
  for (let i = 0; i < runs; i++) {
    const profile = mkdtempSync(join(tmpdir(), "terrix-bench-chromium-"));
    chromium.push(
      await measure(
        "chromedriver",
        {
          "goog:chromeOptions": {
            binary: "/usr/bin/chromium",
            args: [
              `--app=http://127.0.0.1:${httpPort}/`,
              `--user-data-dir=${profile}`,
              "--no-sandbox",
              "--disable-gpu",
              "--disable-quic",
              "--no-first-run",
              "--disable-background-networking",
              "--disable-component-update",
              "--disable-sync",
              "--window-size=1200,800",
            ],
          },
        },
        /^chromium/,
        process.env,
      ),
    );
    rmSync(profile, { recursive: true, force: true });
  }
  server.close();
  rmSync(dataHome, { recursive: true, force: true });
  const a = summary("Calvorin TERRIX", ours);
  const b = summary("Chromium app mode", chromium);
  console.log(
    `ratio (ours / Chromium): start-up ${(a.startup / b.startup).toFixed(2)}   RSS ${(a.rss / b.rss).toFixed(2)}`,
  );
}

await main();
