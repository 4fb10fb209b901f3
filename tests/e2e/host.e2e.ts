// The host through the real engine: served files and their headers, the page policy's
// hashes, client routes, and what the bridge lets the page call.
import { createHash } from "node:crypto";
import { readFileSync, readdirSync } from "node:fs";
import { join, resolve } from "node:path";
import { beforeAll, describe, expect, it } from "vitest";
import { APP_ORIGIN, startApp, waitUntil, type RunningApp } from "./app";
import { appsPerSuite } from "./lifecycle";
import { callNative } from "./native";
import { standin } from "./standins";

const dist = resolve(import.meta.dirname, "../../build/test/dist");

function sha256Source(bytes: Buffer | string): string {
  return `'sha256-${createHash("sha256").update(bytes).digest("base64")}'`;
}

function expectedHashes(): string[] {
  const scripts = readdirSync(join(dist, "assets")).filter((name) => /\.m?js$/.test(name));
  const page = readFileSync(join(dist, "index.html"), "utf8");
  const inline = [...page.matchAll(/<script>([\s\S]*?)<\/script>/g)].map((m) => m[1].replace(/\r\n?/g, "\n"));
  return [
    ...scripts.map((name) => sha256Source(readFileSync(join(dist, "assets", name)))),
    ...inline.map(sha256Source),
  ];
}

interface Served {
  status: number;
  type: string | null;
  csp: string | null;
  body: string;
}

let app: RunningApp;

function served(path: string): Promise<Served> {
  return app.session.executeAsync<Served>(
    `const [path, done] = arguments;
     fetch(path).then(async (r) => done({ status: r.status, type: r.headers.get("content-type"),
       csp: r.headers.get("content-security-policy"), body: (await r.text()).slice(0, 4000) }),
       (e) => done({ status: -1, type: null, csp: null, body: String(e) }));`,
    [path],
  );
}

appsPerSuite();
beforeAll(async () => {
  app = await startApp();
});

describe("served files", () => {
  it("answers a client route with index.html under the page policy with exactly the build's two hashes", async () => {
    const route = await served("/progress");
    const index = await served("/index.html");
    expect(route.status).toBe(200);
    expect(route.type).toBe("text/html");
    expect(route.body).toBe(index.body);
    const scriptSrc = route
      .csp!.split(";")
      .map((d) => d.trim().split(/\s+/))
      .find((d) => d[0] === "script-src")!;
    expect(scriptSrc).toContain("'self'");
    expect(scriptSrc).toContain("'wasm-unsafe-eval'");
    const hashes = scriptSrc.filter((source) => source.startsWith("'sha256-"));
    const expected = expectedHashes();
    expect(expected).toHaveLength(2);
    expect(hashes.sort()).toEqual(expected.sort());
  });

  it.each([
    ["/sql-wasm.wasm", "application/wasm"],
    ["/images/icon.png", "image/png"],
  ])("serves %s as %s without a page policy", async (path, type) => {
    const file = await served(path);
    expect(file.status).toBe(200);
    expect(file.type).toBe(type);
    expect(file.csp).toBeNull();
  });

  it("shows the application again after a reload on a client route", async () => {
    await app.session.navigate(`${APP_ORIGIN}/progress`);
    await waitUntil(
      () =>
        app.session.execute<boolean>("return document.readyState === 'complete' && !!document.getElementById('root');"),
      15000,
      "the reloaded page",
    );
    expect(await app.session.execute<string>("return location.origin;")).toBe(APP_ORIGIN);
    expect(await app.session.title()).toBe("Calvorin TERRIX");
  });
});

describe("the bridge", () => {
  it.each([
    ["plugin:store|get", { key: "x" }],
    ["plugin:window|set_title", { title: "x" }],
  ])("refuses %s", async (cmd, args) => {
    const reply = await callNative(app.session, cmd, args);
    expect(reply.ok).toBe(false);
  });

  it("answers the window's title query", async () => {
    expect(await callNative(app.session, "plugin:window|title")).toEqual({ ok: true, value: "Calvorin TERRIX" });
  });

  it("lets proxy_request reach its command, which refuses a call without a request", async () => {
    const missing = await callNative(app.session, "proxy_request", {});
    const unknown = await callNative(app.session, "no_such_command", {});
    const refused = await callNative(app.session, "plugin:store|get", {});
    expect(missing.ok).toBe(false);
    const text = (missing as { error: string }).error;
    expect(text).not.toBe((unknown as { error: string }).error);
    expect(text).not.toBe((refused as { error: string }).error);
    expect(text).toContain("request");
  });

  it("refuses an HTTP fetch outside the scope without sending it", async () => {
    const reply = await callNative(app.session, "plugin:http|fetch", {
      method: "GET",
      url: "https://example.invalid/",
      headers: [],
      body: null,
    });
    expect(reply.ok).toBe(false);
  });
});

describe("proxy_request from the page to the backend stand-in", () => {
  const proxy = (url: string) =>
    callNative(app.session, "proxy_request", { request: { url, method: "GET", headers: {} } });

  it("answers status, headers and body in that order, with only the kept headers", async () => {
    await standin("backend", "POST", "/__standin/reset", { seed: "sample" });
    const reply = await proxy("https://backend.terrix.test/posts?limit=1&offset=0");
    expect(reply.ok).toBe(true);
    const value = (reply as { value: Record<string, unknown> }).value;
    expect(Object.keys(value)).toEqual(["status", "headers", "body"]);
    expect(value.status).toBe(200);
    const kept = ["date", "etag", "content-type", "last-modified", "cache-control", "content-length"];
    expect(Object.keys(value.headers as object).every((name) => kept.includes(name))).toBe(true);
    expect(Array.isArray(JSON.parse(value.body as string))).toBe(true);
  });

  it.each([
    ["/posts", "Invalid URL '/posts': relative URL without a base"],
    ["https://backend.terrix.test:8443/posts", "Request URL is outside the configured backend origin"],
  ])("refuses %s with the fixed text", async (url, text) => {
    expect(await proxy(url)).toEqual({ ok: false, error: text });
  });

  it("refuses an answer one byte over the limit and decodes a windows-1252 body", async () => {
    await standin("backend", "POST", "/__standin/mode", { list: "posts", mode: "oversize" });
    expect(await proxy("https://backend.terrix.test/posts")).toEqual({
      ok: false,
      error: "Response body too large (10485761 bytes). Maximum is 10485760 bytes.",
    });
    await standin("backend", "POST", "/__standin/mode", { list: "posts", mode: "normal" });
    await standin("backend", "POST", "/__standin/script", {
      path: "/notifications",
      status: 200,
      headers: { "Content-Type": "text/plain; charset=windows-1252" },
      bodyBase64: Buffer.from([0x63, 0x61, 0x66, 0xe9, 0x20, 0x80]).toString("base64"),
    });
    const reply = await proxy("https://backend.terrix.test/notifications");
    expect((reply as { value: { body: string } }).value.body).toBe("café €");
  });
});
