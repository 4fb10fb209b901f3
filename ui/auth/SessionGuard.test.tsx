import { render } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ApiError, fetchAdminPosts, fetchPosts } from "../api";
import { invoke } from "../host/invoke";
import { SessionGuard } from "./SessionGuard";

vi.mock("../host/invoke", () => ({ invoke: vi.fn() }));

const clerk = vi.hoisted(() => ({ signOut: (() => Promise.resolve()) as () => Promise<unknown> }));
vi.mock("@clerk/react", () => ({ useClerk: () => clerk }));

const getToken = async () => "session-token";
let warn: ReturnType<typeof vi.spyOn>;

beforeEach(() => {
  vi.mocked(invoke).mockResolvedValue({ status: 401, headers: {}, body: '{"detail":"Token expired"}' });
  vi.spyOn(console, "log").mockImplementation(() => {});
  vi.spyOn(console, "error").mockImplementation(() => {});
  warn = vi.spyOn(console, "warn").mockImplementation(() => {});
});

afterEach(() => {
  vi.restoreAllMocks();
});

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe("SessionGuard", () => {
  it("signs out once per 401 to an administration request; the caller still gets the ApiError", async () => {
    const signOut = vi.fn(async () => {});
    clerk.signOut = signOut;
    render(<SessionGuard />);
    await expect(fetchAdminPosts(getToken)).rejects.toBeInstanceOf(ApiError);
    await settle();
    expect(signOut).toHaveBeenCalledTimes(1);
    expect(warn).toHaveBeenCalledWith("[SessionGuard] Signing out due to expired/invalid session");
    await expect(fetchAdminPosts(getToken)).rejects.toMatchObject({ status: 401 });
    await settle();
    expect(signOut).toHaveBeenCalledTimes(2);
  });

  it("signs nobody out for a 401 to a public request", async () => {
    const signOut = vi.fn(async () => {});
    clerk.signOut = signOut;
    render(<SessionGuard />);
    await expect(fetchPosts()).rejects.toBeInstanceOf(ApiError);
    await settle();
    expect(signOut).not.toHaveBeenCalled();
  });

  it.each([
    ["rejects", () => Promise.reject(new Error("offline"))],
    [
      "throws at once",
      () => {
        throw new Error("no client");
      },
    ],
  ])("swallows a sign-out that %s", async (_name, signOut) => {
    const spy = vi.fn(signOut);
    clerk.signOut = spy;
    render(<SessionGuard />);
    await expect(fetchAdminPosts(getToken)).rejects.toBeInstanceOf(ApiError);
    await settle();
    expect(spy).toHaveBeenCalledTimes(1);
  });

  it("registers the new sign-out when it changes", async () => {
    const first = vi.fn(async () => {});
    const second = vi.fn(async () => {});
    clerk.signOut = first;
    const view = render(<SessionGuard />);
    clerk.signOut = second;
    view.rerender(<SessionGuard />);
    await expect(fetchAdminPosts(getToken)).rejects.toBeInstanceOf(ApiError);
    await settle();
    expect(first).not.toHaveBeenCalled();
    expect(second).toHaveBeenCalledTimes(1);
  });
});
