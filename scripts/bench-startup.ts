// Start-up and memory benchmark, as a student meets the program: the application and the
// same UI build in Chromium's app mode are each launched directly (no automation), and a
// run lasts from exec to the page's first contentful paint, which the page itself reports
// ("[App] First contentful paint ..."; ours through the native log on standard output,
// Chromium's through its console log on standard error). At that moment the RSS of every
// process of the program is summed. Cold runs start from a fresh data directory, warm runs
// reuse one that a first, unmeasured run filled. Prints medians side by side with the ratios:
// ours as launched, ours with GPU compositing off (see terrix below), and Chromium.
// Run it with the stand-ins up (scripts/bench does), so our page reaches the sign-in service.
//   tsx scripts/bench-startup.ts <app binary> <dist dir> [runs]
import { spawn } from "node:child_process";
import { mkdtempSync, readFileSync, readdirSync, rmSync } from "node:fs";
import { createServer, type Server } from "node:http";
import type { AddressInfo } from "node:net";
import { tmpdir } from "node:os";
import { extname, join, normalize } from "node:path";
import { createInterface } from "node:readline";

const [appBinary, distDir, runsText = "5"] = process.argv.slice(2);
const runs = Math.max(1, Number(runsText));
const RUN_LIMIT_MS = 60000;
const FIRST_PAINT = /\[App\] First contentful paint [\d.]+ ms after navigation start, at ([\d.]+) ms since the epoch/;

interface Sample {
  paintMs: number;
  rssMiB: number;
}

interface Program {
  label: string;
  // The command for one launch with the given data directory, and the stream the page's line arrives on.
  launch(dataDir: string): { command: string; args: string[]; env: NodeJS.ProcessEnv; stream: "stdout" | "stderr" };
}

function readProc(pid: number, file: string): string {
  try {
    return readFileSync(`/proc/${pid}/${file}`, "utf8");
  } catch {
    return "";
  }
}

function parentOf(pid: number): number {
  const stat = readProc(pid, "stat");
  return Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
}

// The launched process, its descendants, and any process that names the run's data
// directory (a helper that detached from the tree, such as a crash reporter).
function processesOf(rootPid: number, dataDir: string): number[] {
  const pids = readdirSync("/proc").map(Number).filter(Number.isInteger);
  const parents = new Map(pids.map((pid) => [pid, parentOf(pid)]));
  const found = new Set([rootPid]);
  for (let grew = true; grew;) {
    grew = false;
    for (const [pid, parent] of parents) {
      if (!found.has(pid) && found.has(parent)) {
        found.add(pid);
        grew = true;
      }
    }
  }
  for (const pid of pids) if (readProc(pid, "cmdline").includes(dataDir)) found.add(pid);
  return [...found];
}

function rssKiB(pid: number): number {
  const match = /VmRSS:\s+(\d+) kB/.exec(readProc(pid, "status"));
  return match ? Number(match[1]) : 0;
}

async function measure(program: Program, dataDir: string): Promise<Sample> {
  const { command, args, env, stream } = program.launch(dataDir);
  const execAt = performance.timeOrigin + performance.now();
  const child = spawn(command, args, { env, detached: true, stdio: ["ignore", "pipe", "pipe"] });
  child.stdout.resume();
  child.stderr.resume();
  const exited = new Promise<void>((done) => child.once("exit", () => done()));
  try {
    const paintedAt = await new Promise<number>((resolve, reject) => {
      const timer = setTimeout(
        () => reject(new Error(`${program.label}: no first paint within ${RUN_LIMIT_MS} ms`)),
        RUN_LIMIT_MS,
      );
      void exited.then(() => reject(new Error(`${program.label} ended before its first paint`)));
      createInterface({ input: child[stream] }).on("line", (line) => {
        const match = FIRST_PAINT.exec(line);
        if (!match) return;
        clearTimeout(timer);
        resolve(Number(match[1]));
      });
    });
    const rss = processesOf(child.pid!, dataDir).reduce((sum, pid) => sum + rssKiB(pid), 0);
    return { paintMs: paintedAt - execAt, rssMiB: rss / 1024 };
  } finally {
    try {
      process.kill(-child.pid!, "SIGTERM");
    } catch {
      // already gone
    }
    await Promise.race([exited, new Promise((done) => setTimeout(done, 5000))]);
  }
}

function serveDist(): Promise<Server> {
  const types: Record<string, string> = {
    ".html": "text/html",
    ".js": "text/javascript",
    ".css": "text/css",
    ".wasm": "application/wasm",
    ".png": "image/png",
    ".svg": "image/svg+xml",
  };
  const server = createServer((request, response) => {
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
  });
  return new Promise((done) => server.listen(0, "127.0.0.1", () => done(server)));
}

// Under Xvfb there is no GPU: WebKit then composites through Mesa's software GL, which
// Chromium (given --disable-gpu) never does; the second row switches that off for a like-for-like figure.
function terrix(label: string, extraEnv: NodeJS.ProcessEnv = {}): Program {
  return {
    label,
    launch: (dataDir) => ({
      command: appBinary,
      args: [],
      env: {
        ...process.env,
        XDG_DATA_HOME: join(dataDir, "data"),
        XDG_CACHE_HOME: join(dataDir, "cache"),
        XDG_CONFIG_HOME: join(dataDir, "config"),
        ...extraEnv,
      },
      stream: "stdout",
    }),
  };
}

function chromium(port: number): Program {
  return {
    label: "Chromium app mode (--disable-gpu)",
    launch: (dataDir) => ({
      command: "/usr/bin/chromium",
      args: [
        `--app=http://127.0.0.1:${port}/`,
        `--user-data-dir=${dataDir}`,
        "--enable-logging=stderr",
        "--v=0",
        "--no-sandbox",
        "--disable-gpu",
        "--disable-quic",
        "--no-first-run",
        "--no-default-browser-check",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        "--window-size=1200,800",
      ],
      env: process.env,
      stream: "stderr",
    }),
  };
}

const median = (values: number[]) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

async function main() {
  const server = await serveDist();
  const programs = [
    terrix("Calvorin TERRIX"),
    terrix("Calvorin TERRIX, no GPU compositing", { WEBKIT_DISABLE_COMPOSITING_MODE: "1" }),
    chromium((server.address() as AddressInfo).port),
  ];
  const samples = new Map<string, Sample[]>();
  const record = (key: string, sample: Sample) => samples.set(key, [...(samples.get(key) ?? []), sample]);
  const warmDirs = programs.map(() => mkdtempSync(join(tmpdir(), "terrix-bench-warm-")));
  try {
    // Prime the warm data directories once, unmeasured.
    for (const [i, program] of programs.entries()) await measure(program, warmDirs[i]);
    // The programs alternate run by run, so a change in the machine's load falls on both.
    for (let run = 0; run < runs; run++) {
      for (const [i, program] of programs.entries()) {
        const coldDir = mkdtempSync(join(tmpdir(), "terrix-bench-cold-"));
        try {
          record(`${program.label} cold`, await measure(program, coldDir));
        } finally {
          rmSync(coldDir, { recursive: true, force: true });
        }
        record(`${program.label} warm`, await measure(program, warmDirs[i]));
      }
    }
  } finally {
    server.close();
    for (const dir of warmDirs) rmSync(dir, { recursive: true, force: true });
  }
  const figure = (label: string, kind: string) => {
    const list = samples.get(`${label} ${kind}`)!;
    return { paint: median(list.map((s) => s.paintMs)), rss: median(list.map((s) => s.rssMiB)) };
  };
  const kinds = ["cold", "warm"];
  const cell = (text: string) => text.padStart(24);
  console.log(`Start-up to first contentful paint and total RSS, launched directly; median of ${runs} runs`);
  console.log(`${"".padEnd(54)}${kinds.map(cell).join("")}`);
  for (const program of programs) {
    const cells = kinds.map((kind) => {
      const f = figure(program.label, kind);
      return cell(`${f.paint.toFixed(0)} ms ${f.rss.toFixed(0).padStart(5)} MiB`);
    });
    console.log(`${program.label.padEnd(54)}${cells.join("")}`);
  }
  const reference = programs.at(-1)!;
  for (const program of programs.slice(0, -1)) {
    const cells = kinds.map((kind) => {
      const [a, b] = [figure(program.label, kind), figure(reference.label, kind)];
      return cell(`${(a.paint / b.paint).toFixed(2)} time ${(a.rss / b.rss).toFixed(2)} RSS`);
    });
    console.log(`${`ratio ${program.label} / Chromium`.padEnd(54)}${cells.join("")}`);
  }
  console.log("(ours paints the sign-in page; Chromium, having no application host, the start-up error screen)");
}

await main();
