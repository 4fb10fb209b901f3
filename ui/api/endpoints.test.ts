import { beforeEach, expect, it, vi } from "vitest";
import { invoke } from "../host/invoke";
import {
  createNotification,
  createPost,
  deleteNotification,
  deletePost,
  fetchAdminNotifications,
  fetchAdminPosts,
  fetchNotifications,
  fetchPosts,
  updatePost,
} from "./index";

vi.mock("../host/invoke", () => ({ invoke: vi.fn() }));
vi.mock("../app/config", () => ({ BACKEND_URL: "https://api.b.test" }));

const invokeMock = vi.mocked(invoke);
const g = async () => "tok";
const post = { title: "T", content: "C", status: "Draft" as const };

beforeEach(() => {
  invokeMock.mockReset();
  invokeMock.mockResolvedValue({ status: 200, headers: {}, body: "" });
  vi.spyOn(console, "log").mockImplementation(() => {});
});

it.each([
  ["fetchPosts()", () => fetchPosts(), "GET", "/posts?limit=10&offset=0", false, null],
  ["fetchPosts(30, 0)", () => fetchPosts(30, 0), "GET", "/posts?limit=30&offset=0", false, null],
  [
    "fetchNotifications(30, 0)",
    () => fetchNotifications(30, 0),
    "GET",
    "/notifications?limit=30&offset=0",
    false,
    null,
  ],
  ["fetchAdminPosts(g)", () => fetchAdminPosts(g), "GET", "/admin/posts", true, null],
  ["fetchAdminPosts(g, Draft)", () => fetchAdminPosts(g, "Draft"), "GET", "/admin/posts?status=Draft", true, null],
  [
    "fetchAdminPosts(g, 'a b&c')",
    () => fetchAdminPosts(g, "a b&c" as never),
    "GET",
    "/admin/posts?status=a%20b%26c",
    true,
    null,
  ],
  ["fetchAdminPosts(g, '')", () => fetchAdminPosts(g, "" as never), "GET", "/admin/posts", true, null],
  [
    "createPost",
    () => createPost(g, post),
    "POST",
    "/admin/posts",
    true,
    '{"title":"T","content":"C","status":"Draft"}',
  ],
  [
    "updatePost",
    () => updatePost(g, "7", post),
    "PATCH",
    "/admin/posts/7",
    true,
    '{"title":"T","content":"C","status":"Draft"}',
  ],
  ["deletePost", () => deletePost(g, "7"), "DELETE", "/admin/posts/7", true, null],
  [
    "createNotification",
    () => createNotification(g, { body: "B", title: "T" }),
    "POST",
    "/admin/notifications",
    true,
    '{"body":"B","title":"T"}',
  ],
  ["fetchAdminNotifications", () => fetchAdminNotifications(g), "GET", "/admin/notifications", true, null],
  ["deleteNotification", () => deleteNotification(g, "3"), "DELETE", "/admin/notifications/3", true, null],
])("%s", async (_, call, method, path, authorised, body) => {
  await call();
  const { request } = invokeMock.mock.calls[0][1] as {
    request: { url: string; method: string; headers: Record<string, string>; body: string | null };
  };
  expect([request.method, request.url, request.body]).toEqual([method, `https://api.b.test${path}`, body]);
  expect(request.headers.Authorization).toBe(authorised ? "Bearer tok" : undefined);
});
