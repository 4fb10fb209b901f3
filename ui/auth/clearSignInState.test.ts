import { describe, expect, it, vi } from "vitest";
import { clearSignInState } from "./clearSignInState";

describe("clearSignInState", () => {
  it.each([
    ["reset rejects", () => Promise.reject(new Error("no")), () => Promise.resolve()],
    [
      "reset throws synchronously",
      () => {
        throw new Error("Cannot reset sign-in without a client.");
      },
      () => Promise.resolve(),
    ],
    ["sign-out rejects", () => Promise.resolve({ error: null }), () => Promise.reject(new Error("offline"))],
    [
      "sign-out throws synchronously",
      () => Promise.resolve({ error: null }),
      () => {
        throw new Error("x");
      },
    ],
  ])("%s: resets, then signs out, and resolves", async (_name, reset, signOut) => {
    const calls: string[] = [];
    const attempt = {
      reset: vi.fn(() => {
        calls.push("reset");
        return reset();
      }),
    };
    const out = vi.fn(() => {
      calls.push("signOut");
      return signOut();
    });
    await expect(clearSignInState(out, attempt)).resolves.toBeUndefined();
    expect(calls).toEqual(["reset", "signOut"]);
  });

  it("waits for the reset before signing out", async () => {
    let finishReset!: () => void;
    const attempt = {
      reset: () =>
        new Promise<void>((resolve) => {
          finishReset = resolve;
        }),
    };
    const signOut = vi.fn(() => Promise.resolve());
    const done = clearSignInState(signOut, attempt);
    await Promise.resolve();
    expect(signOut).not.toHaveBeenCalled();
    finishReset();
    await done;
    expect(signOut).toHaveBeenCalledTimes(1);
  });

  it("signs out without an attempt", async () => {
    const signOut = vi.fn(() => Promise.resolve());
    await clearSignInState(signOut, undefined);
    expect(signOut).toHaveBeenCalledTimes(1);
  });
});
