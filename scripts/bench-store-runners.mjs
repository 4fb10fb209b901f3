// Where the store benchmark runs its measuring functions (ui/store/bench/measure.ts): in Node
// over the storage stand-in with WebKit's accounting, or in WebKitGTK's engine (MiniBrowser
// driven by WebKitWebDriver) on a page built from ui/store/bench/page over its real local storage.
import { spawn } from "node:child_process";
import { readFile } from "node:fs/promises";
import { readFileSync } from "node:fs";
import { createServer } from "node:http";
import { extname, join, resolve } from "node:path";
import react from "@vitejs/plugin-react";
import { build, runnerImport } from "vite";

const root = resolve(import.meta.dirname, "..");
const load = async (path) =>
  (await runnerImport(resolve(root, path), { configFile: false, root, logLevel: "error" })).module;

export async function nodeRunner() {
  globalThis.__sqlWasmBinary = new Uint8Array(readFileSync(resolve(root, "node_modules/sql.js/dist/sql-wasm.wasm")));
  const bench = await load("ui/store/bench/measure.ts");
  const { DRILL_KINDS, SEEDED_DEFAULT_DRILL } = await load("ui/store/bench/histories.ts");
  const { QuotaStorage, WEBKIT_QUOTA } = await load("ui/store/testing/quotaStorage.ts");
  const { buildPracticeQuestions } = await load("ui/practice/index.ts");
  return {
    where: `node ${process.version}, storage stand-in at WebKit's quota`,
    kinds: DRILL_KINDS.map((kind) => kind.name),
    history: (n, options) =>
      bench.measureHistory(buildPracticeQuestions, SEEDED_DEFAULT_DRILL, n, options, new QuotaStorage(WEBKIT_QUOTA)),
    capacity: (index, count) =>
      bench.measureCapacity(buildPracticeQuestions, DRILL_KINDS[index], count, new QuotaStorage(WEBKIT_QUOTA)),
    close: async () => {},
  };
}

const MINIBROWSER = process.env.BENCH_MINIBROWSER ?? "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";
const TYPES = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".wasm": "application/wasm" };

function serve(dir) {
  const server = createServer(async (request, response) => {
    const path = request.url === "/" ? "/index.html" : (request.url ?? "/").split("?")[0];
    try {
      const body = await readFile(join(dir, path.replace(/\.\.+/g, "")));
      response.writeHead(200, { "Content-Type": TYPES[extname(path)] ?? "application/octet-stream" }).end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((done) => server.listen(0, "127.0.0.1", () => done({ server, port: server.address().port })));
}

async function until(check, what) {
  for (let i = 0; i < 200; i++) {
    if (await check().catch(() => false)) return;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`${what} did not come up`);
}

export async function engineRunner() {
  const outDir = join(root, "build/bench/store");
  await build({
    configFile: false,
    root: join(root, "ui/store/bench/page"),
    publicDir: join(root, "ui/public"),
    plugins: [react()],
    logLevel: "warn",
    build: { outDir, emptyOutDir: true },
  });
  const { WebDriverSession } = await load("tests/e2e/webdriver.ts");
  const { DRILL_KINDS } = await load("ui/store/bench/histories.ts");
  const { server, port } = await serve(outDir);
  const driverPort = 47000 + Math.floor(Math.random() * 2000);
  const driver = spawn("WebKitWebDriver", [`--port=${driverPort}`], { stdio: "ignore" });
  const base = `http://127.0.0.1:${driverPort}`;
  await until(() => fetch(`${base}/status`).then((r) => r.ok), "WebKitWebDriver");
  const session = await WebDriverSession.create(base, {
    "webkitgtk:browserOptions": { binary: MINIBROWSER, args: ["--automation"] },
    timeouts: { script: 3_600_000 },
  });
  await session.navigate(`http://127.0.0.1:${port}/`);
  await until(() => session.execute("return typeof window.storeBench === 'object';"), "the benchmark page");
  const version = await session.execute("return navigator.userAgent;");
  const call = async (name, args) => {
    const answer = await session.executeAsync(
      `const [name, args, done] = [arguments[0], arguments[1], arguments[arguments.length - 1]];
       window.storeBench[name](...args).then((value) => done({ value }), (e) => done({ error: String(e && e.stack || e) }));`,
      [name, args],
    );
    if (answer.error) throw new Error(`${name} in the engine: ${answer.error}`);
    return answer.value;
  };
  return {
    where: `WebKitGTK engine (${version}), the page's own local storage`,
    kinds: DRILL_KINDS.map((kind) => kind.name),
    history: (n, options) => call("history", [n, options]),
    capacity: (index, count) => call("capacity", [index, count]),
    close: async () => {
      await session.delete();
      driver.kill("SIGTERM");
      server.close();
    },
  };
}
