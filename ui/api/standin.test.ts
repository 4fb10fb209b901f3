// @vitest-environment node
// The endpoint functions against the real backend stand-in. The native proxy_request is
// played by a double that forwards each ProxyRequest over HTTPS to the stand-in.
import { mkdtempSync, readFileSync } from "node:fs";
import { request as httpsRequest } from "node:https";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { ensureLeaf } from "../../tests/standins/ca.mjs";
import { start } from "../../tests/standins/backend/server.mjs";
import { signSessionToken } from "../../tests/standins/shared-secret.mjs";
import { invoke } from "../host/invoke";
import {
  ApiError,
  createNotification,
  createPost,
  deletePost,
  fetchAdminNotifications,
  fetchAdminPosts,
  fetchNotifications,
  fetchPosts,
  setUnauthorizedHandler,
  updatePost,
} from "./index";
import type { ProxyRequest, ProxyResponse } from "./types";

const HOST = "backend.terrix.test";
vi.mock("../host/invoke", () => ({ invoke: vi.fn() }));
vi.mock("../app/config", () => ({ BACKEND_URL: "https://backend.terrix.test/" }));

let server: { port: number; close: () => Promise<void> };
let ca: Buffer;

function forward({ url, method, headers, body }: ProxyRequest): Promise<ProxyResponse> {
  const target = new URL(url);
  return new Promise((resolve, reject) => {
    const outgoing = { ...headers, ...(body === null ? {} : { "Content-Type": "application/json" }) };
    const req = httpsRequest(
      {
        host: "127.0.0.1",
        port: server.port,
        servername: HOST,
        ca,
        method,
        path: target.pathname + target.search,
        headers: outgoing,
      },
      (res) => {
        const chunks: Buffer[] = [];
        res.on("data", (c: Buffer) => chunks.push(c));
        res.on("end", () =>
          resolve({ status: res.statusCode ?? 0, headers: {}, body: Buffer.concat(chunks).toString("utf8") }),
        );
      },
    );
    req.on("error", reject);
    req.end(body ?? undefined);
  });
}

const exp = Math.floor(Date.now() / 1000) + 3600;
const admin = async () => signSessionToken({ sub: "user_admin", org_role: "org:admin", exp });
const member = async () => signSessionToken({ sub: "user_member", org_role: "org:member", exp });
const caught = (promise: Promise<unknown>) =>
  promise.then(
    () => {
      throw new Error("resolved");
    },
    (e: unknown) => e,
  );

beforeAll(async () => {
  const leaf = ensureLeaf(mkdtempSync(join(tmpdir(), "terrix-backend-")), HOST);
  ca = readFileSync(leaf.caFile);
  server = await start({ port: 0, certFile: leaf.certFile, keyFile: leaf.keyFile, seed: "sample" });
});
afterAll(() => server.close());

beforeEach(async () => {
  vi.mocked(invoke).mockImplementation(async (_cmd, args) => forward((args as { request: ProxyRequest }).request));
  vi.spyOn(console, "log").mockImplementation(() => {});
  vi.spyOn(console, "warn").mockImplementation(() => {});
  vi.spyOn(console, "error").mockImplementation(() => {});
  await forward({ url: `https://${HOST}/__standin/reset`, method: "POST", headers: {}, body: '{"seed":"sample"}' });
});

describe("endpoints against the backend stand-in", () => {
  it("reads the public lists newest first", async () => {
    expect((await fetchPosts(30, 0))?.map((p) => p.id)).toEqual(["p-4", "p-3", "p-2", "p-1"]);
    expect((await fetchNotifications(2, 1))?.map((n) => n.id)).toEqual(["n-4", "n-3"]);
  });

  it("writes, publishes and deletes a post as an admin", async () => {
    const draft = await createPost(admin, { title: "T", content: "C", status: "Draft" });
    expect(draft).toMatchObject({ title: "T", status: "Draft" });
    expect((await fetchAdminPosts(admin, "Draft"))?.map((p) => p.id)).toContain(draft?.id);
    await updatePost(admin, draft!.id, { title: "T", content: "C", status: "Published" });
    expect((await fetchPosts(1))?.[0].id).toBe(draft?.id);
    expect(await deletePost(admin, draft!.id)).toBeUndefined();
    expect(await caught(deletePost(admin, draft!.id))).toMatchObject({ message: "Post not found (404)", status: 404 });
  });

  it("broadcasts a notification", async () => {
    const created = await createNotification(admin, { title: "Hi", body: "There" });
    expect((await fetchAdminNotifications(admin))?.[0]).toEqual(created);
  });

  it.each([
    ["a member", member, "Admin role required (403)", 403, 0],
    ["an invalid token", async () => "x.y.z", "Invalid token (401)", 401, 1],
  ])("refuses %s and signs out only on 401", async (_, getToken, message, status, signOuts) => {
    const handler = vi.fn();
    setUnauthorizedHandler(handler);
    const error = await caught(fetchAdminPosts(getToken));
    expect(error).toBeInstanceOf(ApiError);
    expect(error).toMatchObject({ message, status });
    expect(handler).toHaveBeenCalledTimes(signOuts);
  });

  it("shows a validation failure as the list's text form", async () => {
    const error = await caught(createPost(admin, { title: "T", content: "C" } as never));
    expect(error).toMatchObject({ message: "[object Object] (422)", status: 422 });
  });
});
