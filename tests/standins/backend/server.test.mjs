// @vitest-environment node
import { request } from "node:https";
import { mkdtempSync, readFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { ensureLeaf } from "../ca.mjs";
import { signSessionToken } from "../shared-secret.mjs";
import { start } from "./server.mjs";

let server;
let ca;

beforeAll(async () => {
  const leaf = ensureLeaf(mkdtempSync(join(tmpdir(), "backend-standin-")), "localhost");
  ca = readFileSync(leaf.caFile);
  server = await start({ port: 0, certFile: leaf.certFile, keyFile: leaf.keyFile });
});
afterAll(() => server.close());

function call(method, path, { body, token, headers = {} } = {}) {
  return new Promise((resolve, reject) => {
    const all = { ...headers };
    if (token) all.Authorization = `Bearer ${token}`;
    const req = request(
      { host: "127.0.0.1", port: server.port, servername: "localhost", ca, method, path, headers: all },
      (res) => {
        const chunks = [];
        res.on("data", (c) => chunks.push(c));
        res.on("end", () => {
          const text = Buffer.concat(chunks).toString("utf8");
          let json;
          try {
            json = JSON.parse(text);
          } catch {
            json = undefined; // not JSON: the test reads the text
          }
          resolve({ status: res.statusCode, headers: res.headers, text, json });
        });
      },
    );
    req.on("error", reject);
    req.end(body === undefined ? undefined : typeof body === "string" ? body : JSON.stringify(body));
  });
}

const exp = Math.floor(Date.now() / 1000) + 3600;
const admin = signSessionToken({ sub: "user_admin", org_role: "org:admin", exp });
const member = signSessionToken({ sub: "user_member", org_role: "org:member", exp });
const reset = (seed) => call("POST", "/__standin/reset", { body: { seed } });

beforeEach(() => reset("sample"));

describe("backend stand-in", () => {
  it.each([
    ["no token", undefined, 401, "Not authenticated"],
    ["an unknown token", "abc.def.ghi", 401, "Invalid token"],
    ["a member's token", member, 403, "Admin role required"],
  ])("refuses an admin path with %s", async (_, token, status, detail) => {
    const answer = await call("GET", "/admin/posts", { token });
    expect([answer.status, answer.json.detail]).toEqual([status, detail]);
  });

  it("answers an admin with every post, newest first", async () => {
    const answer = await call("GET", "/admin/posts", { token: admin });
    expect(answer.status).toBe(200);
    expect(answer.json.map((p) => p.id)).toEqual(["p-6", "p-5", "p-4", "p-3", "p-2", "p-1"]);
  });

  it("creates a draft, lists it, then publishes it into the public list", async () => {
    const created = await call("POST", "/admin/posts", {
      token: admin,
      body: { title: "T", content: "C", status: "Draft" },
    });
    expect(created.status).toBe(201);
    expect(Object.keys(created.json).sort()).toEqual(["content", "createdAt", "id", "status", "title", "updatedAt"]);
    const drafts = await call("GET", "/admin/posts?status=Draft", { token: admin });
    expect(drafts.json.map((p) => p.id)).toContain(created.json.id);
    const published = await call("PATCH", `/admin/posts/${created.json.id}`, {
      token: admin,
      body: { title: "T", content: "C", status: "Published" },
    });
    expect(published.status).toBe(200);
    expect(typeof published.json.publishedAt).toBe("string");
    const list = await call("GET", "/posts?limit=1&offset=0");
    expect(list.json[0].id).toBe(created.json.id);
  });

  it("deletes once with an empty 204, then answers 404", async () => {
    const first = await call("DELETE", "/admin/notifications/n-1", { token: admin });
    expect([first.status, first.text]).toEqual([204, ""]);
    const second = await call("DELETE", "/admin/notifications/n-1", { token: admin });
    expect([second.status, second.json.detail]).toEqual([404, "Notification not found"]);
  });

  it.each([
    [{ content: "C", status: "Draft" }, 422, [{ loc: ["body", "title"], msg: "Field required" }]],
    ["{not json", 400, "Invalid JSON body"],
  ])("refuses a bad post body %j", async (body, status, detail) => {
    const answer = await call("POST", "/admin/posts", { token: admin, body });
    expect([answer.status, answer.json.detail]).toEqual([status, detail]);
  });

  it("pages the 'many' seed newest first", async () => {
    await reset("many");
    const answer = await call("GET", "/posts?limit=30&offset=0");
    expect(answer.json).toHaveLength(30);
    expect(answer.json[0].id).toBe("p-35");
    expect((await call("GET", "/notifications?limit=30&offset=30")).json.map((n) => n.id)).toEqual([
      "n-5",
      "n-4",
      "n-3",
      "n-2",
      "n-1",
    ]);
    expect((await call("GET", "/posts?limit=-1")).status).toBe(422);
  });

  it("answers with the fixed header set plus one that must not be passed on", async () => {
    const answer = await call("GET", "/posts");
    expect(answer.headers["content-type"]).toBe("application/json; charset=utf-8");
    expect(answer.headers["cache-control"]).toBe("no-store");
    expect(answer.headers.etag).toMatch(/^"[0-9a-f]+"$/);
    expect(answer.headers["x-request-id"]).toBeTruthy();
  });

  it("plays a scripted answer once, then answers normally", async () => {
    await call("POST", "/__standin/script", { body: { method: "GET", path: "/posts", status: 204, body: "x" } });
    expect((await call("GET", "/posts")).status).toBe(204);
    expect((await call("GET", "/posts")).status).toBe(200);
  });

  it.each([
    ["204", 204, ""],
    ["empty", 200, ""],
    ["null", 200, "null"],
    ["500", 500, '{"detail":"Stand-in failure"}'],
  ])("switches /posts to mode %s", async (mode, status, text) => {
    await call("POST", "/__standin/mode", { body: { list: "posts", mode } });
    const answer = await call("GET", "/posts");
    expect([answer.status, answer.text]).toEqual([status, text]);
  });

  it("switches /notifications to an oversized answer", async () => {
    await call("POST", "/__standin/mode", { body: { list: "notifications", mode: "oversize" } });
    expect((await call("GET", "/notifications")).text.length).toBe(10485761);
  });

  it("records raw header pairs in arrival order and the body as sent", async () => {
    await call("POST", "/admin/notifications", {
      token: admin,
      body: '{"title":"T", "body":"B"}',
      headers: { "X-B": "2", "x-a": "1" },
    });
    const seen = (await call("GET", "/__standin/requests")).json;
    expect(seen).toHaveLength(1);
    expect(seen[0].method).toBe("POST");
    expect(seen[0].path).toBe("/admin/notifications");
    expect(seen[0].headers.slice(0, 4)).toEqual(["X-B", "2", "x-a", "1"]);
    expect(seen[0].body).toBe('{"title":"T", "body":"B"}');
  });
});
