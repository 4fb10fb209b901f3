// Loopback HTTPS stand-in of the backend JSON API (host backend.terrix.test), in memory,
// with test controls under /__standin/ (control.mjs). Run as a script for
// tests/standins/start (env STANDIN_PORT, STANDIN_CERT, STANDIN_KEY; STANDIN_SEED=1 or
// --seed for the sample posts and notifications, or a seed's name; with STANDIN_PORT=0,
// STANDIN_PORT_FILE receives the chosen port), or start() it in a test.
import { createHash, randomUUID } from "node:crypto";
import { readFileSync, writeFileSync } from "node:fs";
import { createServer } from "node:https";
import { fileURLToPath } from "node:url";
import { createControl } from "./control.mjs";
import { route } from "./routes.mjs";
import { createStore } from "./store.mjs";

const CONTROL = "/__standin/";

function send(res, status, text, headers = {}) {
  const body = Buffer.isBuffer(text) ? text : Buffer.from(text ?? "", "utf8");
  const base =
    status === 204 || status === 304
      ? {}
      : {
          "Content-Type": "application/json; charset=utf-8",
          ETag: `"${createHash("sha1").update(body).digest("hex").slice(0, 16)}"`,
          "Cache-Control": "no-store",
          "Content-Length": String(body.length),
        };
  res.writeHead(status, { ...base, "X-Request-Id": randomUUID(), ...headers });
  res.end(status === 204 ? undefined : body);
}

function parseJson(text) {
  if (text === "") return null;
  try {
    return JSON.parse(text);
  } catch {
    return undefined;
  }
}

/** @param {{ port?: number, certFile: string, keyFile: string, seed?: string, host?: string }} options */
export function start({ port = 0, certFile, keyFile, seed = "sample", host = "127.0.0.1" }) {
  const store = createStore(seed);
  const control = createControl(store);
  const server = createServer({ cert: readFileSync(certFile), key: readFileSync(keyFile) }, (req, res) => {
    const chunks = [];
    req.on("data", (c) => chunks.push(c));
    req.on("end", async () => {
      const text = Buffer.concat(chunks).toString("utf8");
      const url = new URL(req.url, "https://backend.terrix.test");
      if (url.pathname.startsWith(CONTROL)) {
        const answer = control.handle(req.method, url.pathname.slice(CONTROL.length), parseJson(text));
        return send(res, answer.status, JSON.stringify(answer.body));
      }
      control.record({ method: req.method, path: req.url, headers: req.rawHeaders, body: text });
      const scripted = control.override(req.method, req.url);
      if (scripted?.delayMs) await new Promise((resolve) => setTimeout(resolve, scripted.delayMs));
      if (scripted?.status) {
        const body = scripted.bodyBase64 === undefined ? scripted.body : Buffer.from(scripted.bodyBase64, "base64");
        return send(res, scripted.status, body, scripted.headers);
      }
      const headers = Object.fromEntries(Object.entries(req.headers));
      const answer = route(
        { method: req.method, path: url.pathname, query: url.searchParams, headers, json: parseJson(text) },
        store,
      );
      send(res, answer.status, answer.body === undefined ? "" : JSON.stringify(answer.body));
    });
  });
  return new Promise((resolve, reject) => {
    server.once("error", (error) => {
      reject(error.code === "EADDRINUSE" ? new Error(`backend stand-in: port ${port} is already in use`) : error);
    });
    server.listen(port, host, () => {
      const bound = server.address().port;
      resolve({
        port: bound,
        close: () =>
          new Promise((done) => {
            server.closeAllConnections();
            server.close(() => done());
          }),
      });
    });
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const seedSetting = process.argv.includes("--seed") ? "1" : (process.env.STANDIN_SEED ?? "0");
  const seed = seedSetting === "1" ? "sample" : seedSetting === "0" ? "empty" : seedSetting;
  try {
    const { port, close } = await start({
      port: Number(process.env.STANDIN_PORT ?? 47443),
      certFile: process.env.STANDIN_CERT,
      keyFile: process.env.STANDIN_KEY,
      seed,
    });
    if (process.env.STANDIN_PORT_FILE) writeFileSync(process.env.STANDIN_PORT_FILE, `${port}\n`);
    console.log(`backend listening on ${port}`);
    process.on("SIGTERM", () => close().then(() => process.exit(0)));
  } catch (error) {
    console.error(error.message);
    process.exit(1);
  }
}
